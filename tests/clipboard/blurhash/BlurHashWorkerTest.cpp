// The blur hash worker end to end: real files in a temporary folder, the process's one worker
// thread, and the log as the worker writes it.

#include "clipboard/blurhash/BlurHashWorker.h"
#include "clipboard/blurhash/BlurHash.h"
#include "model/Errors.h"
#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerMessages.h"
#include "store/worker/WorkerRegistry.h"

#include "BlurHashTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>

using namespace quillet;
using namespace quillet::blurhashtest;

namespace {

// The initialiser runs before main, so the environment is registered before any test starts.
// GoogleTest takes ownership of the object, so nothing here deletes it; the variable exists only
// to make the call happen.
[[maybe_unused]] ::testing::Environment *const privateHome =
    ::testing::AddGlobalTestEnvironment(new PrivateHomeEnvironment);

const QString kBlurHashCategory = QStringLiteral("quillet.blurhash");
const QString kHashFailureText = QStringLiteral("Couldn't get blur hash from the image!");

// Exactly one error line of ours when the hashing failed; no line at all otherwise.
void expectHashFailureLogged(const LogCapture &log, bool logsTheFailure) {
    // The failure branch looks only at this category, so lines from other categories don't upset
    // it. The other branch is stricter and wants the whole log empty.
    const QList<LogLine> ours = log.linesOf(kBlurHashCategory);
    if (logsTheFailure) {
        // ASSERT_EQ keeps ours[0] from being read on an empty list. It leaves only this helper:
        // the calling test carries on after it.
        ASSERT_EQ(ours.size(), 1) << LogCapture::describe(log.lines()).toStdString();
        EXPECT_EQ(ours[0].type, QtCriticalMsg);
        EXPECT_TRUE(ours[0].text.startsWith(kHashFailureText)) << ours[0].text.toStdString();
    } else {
        EXPECT_TRUE(log.lines().isEmpty()) << LogCapture::describe(log.lines()).toStdString();
    }
}

// The hash of solid red 20 x 10 with 4 x 3 components, worked out in BlurHashTest.cpp.
const QString kSolidRedHash = QStringLiteral("LWTI:j,YfQ,Y|co1fQo1fQfQfQfQ");

// A file that can't be opened marks the test as failed but still returns, with an empty array. The
// ASSERT macros can't be used here because they need a function that returns void.
QByteArray readAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "could not read " << path.toStdString();
    return file.readAll();
}

// What the worker should answer for a file the test thread can decode itself.
QString hashOfDecodedFile(const QString &path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file's metadata, so the pixels hashed are those of the
    // upright picture.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) ADD_FAILURE() << "the test could not decode " << path.toStdString();
    return encodeBlurHash(image, kBlurHashComponentsX, kBlurHashComponentsY);
}

// The palette has one colour and every pixel is index 0.
QByteArray solidRedGif(int width, int height) {
    return gifBytes(width, height, {qRgb(255, 0, 0)}, [](int, int) { return 0; });
}

// The left half takes palette index 0 (red) and the rest index 1 (blue). With width 12, x from 0
// to 5 is red and 6 to 11 is blue.
QByteArray splitGif(int width, int height) {
    return gifBytes(width, height, {qRgb(255, 0, 0), qRgb(0, 0, 255)},
                    [width](int x, int) { return x < width / 2 ? 0 : 1; });
}

// Just enough of an ISO base media file for the type lookup: the ftyp box and a little more.
QByteArray isoMediaFile(const QByteArray &brand) {
    // The explicit length is needed because the bytes begin with NULs, where a plain C string
    // would end. The literal is split after \x18 because the f of ftyp is a hex digit and would be
    // read as part of the escape.
    QByteArray box("\x00\x00\x00\x18"
                   "ftyp",
                   8);
    // The box declares 0x18 = 24 bytes: 4 for the size, 4 for ftyp, 4 for the brand, 4 zero bytes,
    // 4 for mif1 and 4 for the brand again. The sum holds only for a brand of four characters.
    box += brand + QByteArray("\x00\x00\x00\x00", 4) + "mif1" + brand;
    box += QByteArray(64, '\x01');
    return box;
}

const QByteArray kSvg =
    QByteArrayLiteral("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                      "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>\n");

// Starts like a PNG, then is not one. The text must never reach the log.
const QByteArray kBrokenPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + "NOT-AN-IMAGE private clipboard words";

// GoogleTest builds a new fixture object for each test, so every test has its own folder, which is
// deleted with the object. File names can therefore repeat between tests.
class BlurHashWorkerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes into a folder
    // that was not created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QTemporaryDir m_dir;
};

} // namespace

// ---- The worker itself ----

TEST_F(BlurHashWorkerTest, OneNamedWorkerThreadIsStartedAtFirstUseAndKept) {
    const QString path = saveImage(m_dir, QStringLiteral("red.png"), solidImage(20, 10, kRed), "PNG");
    // The address is kept to compare with a later call. Nothing is asserted about the thread
    // before the first request, because an earlier test in the same process may already have
    // started it.
    BlurHashWorker *first = &blurHashWorker();
    EXPECT_EQ(awaitTask(encodeBlurHashInWorker(path)), kSolidRedHash);
    EXPECT_TRUE(first->isStarted());
    EXPECT_EQ(WorkerRegistry::instance().liveNames().count(QStringLiteral("Worker: BlurHash Enc/Dec")), 1);

    // The second request must be served by the same object and must leave just one live worker of
    // that name; a thread started per request would show up in the count.
    EXPECT_EQ(awaitTask(encodeBlurHashInWorker(path)), kSolidRedHash);
    EXPECT_EQ(&blurHashWorker(), first);
    EXPECT_EQ(WorkerRegistry::instance().liveNames().count(QStringLiteral("Worker: BlurHash Enc/Dec")), 1);
}

// The five requests are created before any is awaited, then awaited in exactly the reverse order.
// Each has a different outcome (red hash, format error, black hash, JPEG, none), so a reply given
// to the wrong request can't go unnoticed.
TEST_F(BlurHashWorkerTest, AnswersSeveralOutstandingRequestsEachWithItsOwnReply) {
    const QString red = saveImage(m_dir, QStringLiteral("red.png"), solidImage(20, 10, kRed), "PNG");
    const QString black = saveImage(m_dir, QStringLiteral("black.png"), solidImage(8, 6, Qt::black), "PNG");
    const QString missing = m_dir.filePath(QStringLiteral("missing.png"));

    auto redHash = encodeBlurHashInWorker(red);
    // Five characters are one too few: a hash of one component needs six, 1 for the component
    // counts, 1 for the maximum and 4 for the average colour.
    auto badDecode = decodeBlurHashInWorker(QStringLiteral("00TI:"));
    auto blackHash = encodeBlurHashInWorker(black);
    auto placeholder = decodeBlurHashInWorker(QStringLiteral("00TI:j"));
    auto missingHash = encodeBlurHashInWorker(missing);

    EXPECT_EQ(awaitTask(std::move(missingHash)), std::nullopt);
    EXPECT_EQ(QImage::fromData(awaitTask(std::move(placeholder)), "JPEG").size(), QSize(35, 20));
    // L stands for 4 x 3 components, 0 is the maximum and 0000 is black. Each of the other 11
    // components is zero, which is written fQ, giving 6 + 2 * 11 = 28 characters.
    EXPECT_EQ(awaitTask(std::move(blackHash)), QStringLiteral("L00000") + repeated(QStringLiteral("fQ"), 11));
    EXPECT_TRUE(awaitFailure<FormatError>(std::move(badDecode)));
    EXPECT_EQ(awaitTask(std::move(redHash)), kSolidRedHash);
}

// ---- Encoding files ----

struct FileHashCase {
    std::string name;
    // A function and not a path, because the cases are built before any test has a folder. The
    // test calls it with its own folder and gets the path back.
    std::function<QString(const QTemporaryDir &)> writeFixture;
    QString expected;
};

class BlurHashOfFile : public BlurHashWorkerTest, public ::testing::WithParamInterface<FileHashCase> {};

TEST_P(BlurHashOfFile, TheWorkerAnswersTheHashWorkedOutByHand) {
    const QString path = GetParam().writeFixture(m_dir);
    // Created after the fixture is written, so that a line logged while saving the image can't
    // fail the test.
    LogCapture log;
    EXPECT_EQ(awaitTask(encodeBlurHashInWorker(path)), GetParam().expected);
    EXPECT_TRUE(log.lines().isEmpty()) << LogCapture::describe(log.lines()).toStdString();
}

// PNG, GIF and TIFF as written here keep a solid colour exactly, so one hash worked out by hand
// serves for all of them. Formats that may change the pixels are compared with the test's own
// decoding in the next suite.
INSTANTIATE_TEST_SUITE_P(
    , BlurHashOfFile,
    ::testing::Values(
        FileHashCase{
            "SolidRedPng",
            [](const QTemporaryDir &dir) { return saveImage(dir, "red.png", solidImage(20, 10, kRed), "PNG"); },
            kSolidRedHash},
        FileHashCase{
            "SolidBlackPng",
            [](const QTemporaryDir &dir) { return saveImage(dir, "black.png", solidImage(8, 6, Qt::black), "PNG"); },
            "L00000" + repeated("fQ", 11)},
        FileHashCase{"SolidRedGif",
                     [](const QTemporaryDir &dir) { return writeFile(dir, "red.gif", solidRedGif(20, 10)); },
                     kSolidRedHash},
        FileHashCase{
            "SolidRedTiff",
            [](const QTemporaryDir &dir) { return saveImage(dir, "red.tiff", solidImage(20, 10, kRed), "TIFF"); },
            kSolidRedHash},
        // The type comes from the file's content when its name says nothing.
        FileHashCase{"SolidRedPngWithoutExtension",
                     [](const QTemporaryDir &dir) { return saveImage(dir, "clip", solidImage(20, 10, kRed), "PNG"); },
                     kSolidRedHash}),
    CaseName());

struct FormatCase {
    std::string name;
    QString fileName;
    // Takes the folder and the file name, so that one writer such as savedAs can serve several
    // cases.
    std::function<QString(const QTemporaryDir &, const QString &)> writeFixture;
};

class BlurHashOfFormat : public BlurHashWorkerTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(BlurHashOfFormat, EachImageTypeIsDecodedAndHashed) {
    const QString path = GetParam().writeFixture(m_dir, GetParam().fileName);
    const Opt<QString> hash = awaitTask(encodeBlurHashInWorker(path));
    // Stops here when there is no hash, since the lines below dereference it.
    ASSERT_TRUE(hash);
    // With 4 x 3 components the length is fixed: 1 + 1 + 4 + 2 * (4 * 3 - 1) = 28, whatever the
    // size of the image.
    EXPECT_EQ(hash->size(), 28);
    // The expected hash comes from the full-size pixels, so this holds only for fixtures of at
    // most 100 pixels a side, which the worker doesn't scale down. A larger fixture belongs in
    // BlurHashOfLargeImage.
    EXPECT_EQ(*hash, hashOfDecodedFile(path));
}

namespace {
// The lambda keeps only the pointer and runs much later, when the test does, so format must be a
// string literal or otherwise live that long.
auto savedAs(const char *format) {
    return [format](const QTemporaryDir &dir, const QString &name) {
        return saveImage(dir, name, gradientImage(36, 24), format);
    };
}
} // namespace

// Webp and Tiff need Qt's additional image format plugins at run time, both to write the fixture
// and to read it. Qt has no GIF writer, so that case builds its bytes by hand.
INSTANTIATE_TEST_SUITE_P(, BlurHashOfFormat,
                         ::testing::Values(FormatCase{"Png", "gradient.png", savedAs("PNG")},
                                           FormatCase{"Jpeg", "gradient.jpg", savedAs("JPEG")},
                                           FormatCase{"JpegWithLongExtension", "gradient.jpeg", savedAs("JPEG")},
                                           FormatCase{"Webp", "gradient.webp", savedAs("WEBP")},
                                           FormatCase{"Tiff", "gradient.tif", savedAs("TIFF")},
                                           FormatCase{"Gif", "split.gif",
                                                      [](const QTemporaryDir &dir, const QString &name) {
                                                          return writeFile(dir, name, splitGif(12, 8));
                                                      }}),
                         CaseName());

struct LargeImageCase {
    std::string name;
    QString fileName;
    // Used twice: as it stands to save the file, and in lower case as the format name given to
    // loadImageForBlurHash.
    const char *format;
    QSize stored;
    QSize hashed;
};

class BlurHashOfLargeImage : public BlurHashWorkerTest, public ::testing::WithParamInterface<LargeImageCase> {};

// A large image is hashed at most 100 pixels on its long side: the hash is that of the
// scaled-down pixels.
TEST_P(BlurHashOfLargeImage, IsHashedScaledDown) {
    const LargeImageCase &c = GetParam();
    const QString path = saveImage(m_dir, c.fileName, gradientImage(c.stored.width(), c.stored.height()), c.format);
    // The expected pixels come from the loader under test, run on the same bytes. The case
    // therefore proves the scaled size and that the worker hashes exactly that result, not that
    // the scaled pixels themselves are right.
    const QImage scaled = loadImageForBlurHash(readAll(path), QByteArray(c.format).toLower());
    EXPECT_EQ(scaled.size(), c.hashed);
    EXPECT_EQ(awaitTask(encodeBlurHashInWorker(path)), encodeBlurHash(scaled, 4, 3));
}

// The long side becomes 100 and the other follows: 1200 x 300 is divided by 12 to give 100 x 25,
// and 1600 x 800 by 16 to give 100 x 50. The last case shows that a small image isn't enlarged.
INSTANTIATE_TEST_SUITE_P(, BlurHashOfLargeImage,
                         ::testing::Values(LargeImageCase{"WidePng", "wide.png", "PNG", {1200, 300}, {100, 25}},
                                           LargeImageCase{"TallPng", "tall.png", "PNG", {300, 1200}, {25, 100}},
                                           LargeImageCase{"WideJpeg", "wide.jpg", "JPEG", {1600, 800}, {100, 50}},
                                           LargeImageCase{
                                               "SmallPngKeepsItsSize", "small.png", "PNG", {90, 60}, {90, 60}}),
                         CaseName());

struct HashSizeCase {
    std::string name;
    QSize stored;
    QSize hashed;
};

// Tests the size calculation alone, so it needs neither a folder nor the worker.
class BlurHashImageSize : public ::testing::TestWithParam<HashSizeCase> {};

TEST_P(BlurHashImageSize, BoundsTheLongSideAndKeepsTheAspect) {
    EXPECT_EQ(blurHashImageSize(GetParam().stored), GetParam().hashed);
}

// 4000 x 3000 is divided by 40 to give 100 x 75. For 5000 x 1 the short side would come to 1 / 50
// of a pixel and is raised to 1, as an image without height has no pixels to hash. An empty size
// stays empty and isn't raised.
INSTANTIATE_TEST_SUITE_P(
    , BlurHashImageSize,
    ::testing::Values(HashSizeCase{"Within", {64, 48}, {64, 48}}, HashSizeCase{"AtTheBound", {100, 100}, {100, 100}},
                      HashSizeCase{"Wide", {4000, 3000}, {100, 75}}, HashSizeCase{"Tall", {500, 2000}, {25, 100}},
                      HashSizeCase{"ThinKeepsOnePixel", {5000, 1}, {100, 1}}, HashSizeCase{"Empty", {0, 0}, {0, 0}}),
    CaseName());

// ---- Files that get no hash ----

struct NoHashCase {
    std::string name;
    QString fileName;
    Opt<QByteArray> bytes; // none: no file is written
    // True where the worker tries to decode the file and fails; false where it passes over the
    // type without a word.
    bool logsTheFailure;
};

class BlurHashOfFileWithoutHash : public BlurHashWorkerTest, public ::testing::WithParamInterface<NoHashCase> {};

TEST_P(BlurHashOfFileWithoutHash, GivesNone) {
    const NoHashCase &c = GetParam();
    // No bytes and empty bytes are different cases: without a value the path points at nothing,
    // while an empty array creates a file of length zero.
    const QString path = c.bytes ? writeFile(m_dir, c.fileName, *c.bytes) : m_dir.filePath(c.fileName);
    LogCapture log;
    EXPECT_EQ(awaitTask(encodeBlurHashInWorker(path)), std::nullopt);

    expectHashFailureLogged(log, c.logsTheFailure);
    // Goes through the lines of every category, so file content that leaked through another
    // component's message would be caught too.
    for (const LogLine &line : log.lines())
        EXPECT_FALSE(line.text.contains(QStringLiteral("private clipboard words"))) << line.text.toStdString();
}

// A file whose type the worker doesn't decode is an ordinary answer of none. A PNG that is broken,
// empty or missing also gives none, but leaves one error line.
INSTANTIATE_TEST_SUITE_P(, BlurHashOfFileWithoutHash,
                         ::testing::Values(NoHashCase{"Heic", "photo.heic", isoMediaFile("heic"), false},
                                           NoHashCase{"Avif", "photo.avif", isoMediaFile("avif"), false},
                                           NoHashCase{"Svg", "drawing.svg", kSvg, false},
                                           NoHashCase{"PlainText", "notes.txt", "just some words\n", false},
                                           NoHashCase{"BrokenPng", "broken.png", kBrokenPng, true},
                                           NoHashCase{"EmptyPng", "empty.png", QByteArray(), true},
                                           NoHashCase{"MissingFile", "missing.png", std::nullopt, true}),
                         CaseName());

// The fixtures above must reach the worker as image types it does not decode, or the "no log
// line" cases would prove nothing; the broken PNG must look like a PNG.
TEST_F(BlurHashWorkerTest, TheUndecodedFixturesHaveImageTypesTheWorkerDoesNotDecode) {
    const QMimeDatabase types;
    // The test holds its own copy of the decoded types. When the worker learns a new one, this
    // list has to be changed by hand, and a fixture of that type would no longer serve.
    const QStringList decoded = {"image/gif", "image/jpeg", "image/jpg", "image/png", "image/webp", "image/tiff"};
    const std::pair<QString, QByteArray> fixtures[] = {
        {"photo.heic", isoMediaFile("heic")}, {"photo.avif", isoMediaFile("avif")}, {"drawing.svg", kSvg}};
    for (const auto &[name, bytes] : fixtures) {
        // Only the start of the content is offered along with the name. The two ISO fixtures are
        // 24 + 64 = 88 bytes long, so they are seen whole.
        const QString type = types.mimeTypeForFileNameAndData(name, bytes.left(100)).name();
        EXPECT_TRUE(type.startsWith(QStringLiteral("image/"))) << name.toStdString() << ": " << type.toStdString();
        EXPECT_FALSE(decoded.contains(type)) << name.toStdString() << ": " << type.toStdString();
    }
    EXPECT_EQ(types.mimeTypeForFileNameAndData(QStringLiteral("broken.png"), kBrokenPng.left(100)).name(),
              QStringLiteral("image/png"));
}

// ---- Decoding hashes ----

struct PlaceholderCase {
    std::string name;
    QString hash;
};

class BlurHashPlaceholder : public BlurHashWorkerTest, public ::testing::WithParamInterface<PlaceholderCase> {};

// The size is the same for every hash, whatever its number of components, so callers can rely on
// 35 x 20.
TEST_P(BlurHashPlaceholder, IsAJpegOfThirtyFiveByTwentyPixels) {
    const QByteArray bytes = awaitTask(decodeBlurHashInWorker(GetParam().hash));
    // A JPEG starts with the marker FF D8, and FF opens the next marker. This is fatal so that a
    // wrong reply isn't passed on to the reader.
    ASSERT_TRUE(bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3)));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // No format is given, so the reader must recognise the JPEG from its content. The reader
    // doesn't own the buffer, which has to be declared first to outlive it.
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(35, 20));
}

// The first character carries the counts as (x - 1) + 9 * (y - 1): 0 means 1 x 1 and 1 means 2 x
// 1. The lengths follow as 4 + 2 * x * y, so 6 and 8 characters for those two and 166 for 9 x 9,
// the largest a hash can state.
INSTANTIATE_TEST_SUITE_P(, BlurHashPlaceholder,
                         ::testing::Values(PlaceholderCase{"OneComponent", "00TI:j"},
                                           PlaceholderCase{"FourByThree", kSolidRedHash},
                                           PlaceholderCase{"TwoByOne", "1~LjfL|U"},
                                           PlaceholderCase{"NineByNine", encodeBlurHash(gradientImage(30, 30), 9, 9)}),
                         CaseName());

// The last four characters are the colour in base 83: T, I, : and j are 29, 18, 70 and 45, which
// make 16711680, or 0xFF0000, pure red. JPEG is lossy, hence the tolerance of 4 on each channel.
TEST_F(BlurHashWorkerTest, ThePlaceholderOfASolidColourIsThatColour) {
    const QImage image = QImage::fromData(awaitTask(decodeBlurHashInWorker(QStringLiteral("00TI:j"))), "JPEG");
    ASSERT_EQ(image.size(), QSize(35, 20));
    const MeanColour mean = meanColour(image);
    EXPECT_NEAR(mean.red, 255, 4);
    EXPECT_NEAR(mean.green, 0, 4);
    EXPECT_NEAR(mean.blue, 0, 4);
}

class BlurHashBadHashInWorker : public BlurHashWorkerTest, public ::testing::WithParamInterface<BadHashCase> {};

TEST_P(BlurHashBadHashInWorker, IsAnErrorForTheCallerAndTheWorkerAnswersTheNextRequest) {
    // The failure happens on the worker's thread but must reach the caller as the same error type,
    // with its message intact.
    auto error = awaitFailure<FormatError>(decodeBlurHashInWorker(GetParam().hash));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message().contains(GetParam().messagePart)) << error->what();

    // A valid request after the bad one shows that the error ended neither the thread nor its
    // handling of requests.
    const QByteArray next = awaitTask(decodeBlurHashInWorker(QStringLiteral("00TI:j")));
    EXPECT_EQ(QImage::fromData(next, "JPEG").size(), QSize(35, 20));
}

INSTANTIATE_TEST_SUITE_P(, BlurHashBadHashInWorker, ::testing::ValuesIn(badHashCases()), CaseName());

TEST_F(BlurHashWorkerTest, AnUnknownCommandIsAnErrorAndTheWorkerAnswersTheNextRequest) {
    // Goes straight to request() because the two helper functions send only known commands. The
    // error's message must name the command it refused.
    auto error = awaitFailure<ArgumentError>(blurHashWorker().request(QStringLiteral("resize"), QStringLiteral("x")));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message().contains(QStringLiteral("resize"))) << error->what();
    const QString path = saveImage(m_dir, QStringLiteral("red.png"), solidImage(20, 10, kRed), "PNG");
    EXPECT_EQ(awaitTask(encodeBlurHashInWorker(path)), kSolidRedHash);
}

struct MalformedRequestCase {
    std::string name;
    QVariant request;
};

// Calls answerBlurHashRequest directly on the test's thread, so the reply can be examined as the
// raw value before it is turned into an exception for a caller.
class BlurHashMalformedRequest : public ::testing::TestWithParam<MalformedRequestCase> {};

TEST_P(BlurHashMalformedRequest, IsAnsweredWithAFailure) {
    // A bad request must not throw here: the failure comes back as a value which holds the error's
    // type by name.
    const QVariant reply = answerBlurHashRequest(GetParam().request);
    ASSERT_TRUE(isMessageOf<WorkerFailure>(reply));
    EXPECT_EQ(reply.value<WorkerFailure>().typeName, QStringLiteral("ArgumentError"));
}

// Together the cases fix the form of a request: a list of exactly two elements, a known command
// and a text argument. The three-element case holds a valid decode request plus one extra, so the
// extra alone must be enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    , BlurHashMalformedRequest,
    ::testing::Values(
        MalformedRequestCase{"Nothing", QVariant()},
        MalformedRequestCase{"TextAlone", QVariant(QStringLiteral("encode"))},
        MalformedRequestCase{"OneElement", QVariant(QVariantList{QStringLiteral("encode")})},
        MalformedRequestCase{"ArgumentNotText", QVariant(QVariantList{QStringLiteral("decode"), 5})},
        MalformedRequestCase{"ThreeElements", QVariant(QVariantList{QStringLiteral("decode"), QStringLiteral("00TI:j"),
                                                                    QStringLiteral("extra")})},
        MalformedRequestCase{"UnknownCommand", QVariant(QVariantList{QStringLiteral("rotate"), QStringLiteral("x")})}),
    CaseName());

// A good reply is always a pair, the decoded bytes first and the hash second, with an invalid
// QVariant in the place that doesn't apply. Both are invalid when a file has no hash.
TEST(BlurHashRequests, AnswerPairsOfBytesOrNoneAndHashOrNone) {
    const QVariantList decoded =
        answerBlurHashRequest(QVariantList{QStringLiteral("decode"), QStringLiteral("00TI:j")}).toList();
    ASSERT_EQ(decoded.size(), 2);
    // Compares the exact type, because QVariant would readily convert a QString to a QByteArray
    // and hide a wrong reply.
    EXPECT_EQ(decoded[0].metaType(), QMetaType::fromType<QByteArray>());
    EXPECT_FALSE(decoded[1].isValid());

    QTemporaryDir dir;
    const QString path = saveImage(dir, QStringLiteral("red.png"), solidImage(20, 10, kRed), "PNG");
    const QVariantList encoded = answerBlurHashRequest(QVariantList{QStringLiteral("encode"), path}).toList();
    ASSERT_EQ(encoded.size(), 2);
    EXPECT_FALSE(encoded[0].isValid());
    EXPECT_EQ(encoded[1].toString(), kSolidRedHash);

    const QString text = writeFile(dir, QStringLiteral("notes.txt"), "some words\n");
    LogCapture log;
    const QVariantList none = answerBlurHashRequest(QVariantList{QStringLiteral("encode"), text}).toList();
    // Also tells none from a failure: a WorkerFailure isn't a list, so toList() would give an
    // empty one.
    ASSERT_EQ(none.size(), 2);
    EXPECT_FALSE(none[0].isValid());
    EXPECT_FALSE(none[1].isValid());
    EXPECT_TRUE(log.lines().isEmpty()) << LogCapture::describe(log.lines()).toStdString();
}

// ---- Items ----

struct ItemCase {
    std::string name;
    // Builds the item, writing its file into the folder when it has one.
    std::function<ClipboardItem(const QTemporaryDir &)> item;
    Opt<QString> expected;
    // Whether exactly one request must reach the worker; otherwise there must be none at all.
    bool asksTheWorker;
    bool logsTheFailure;
};

class BlurHashForItem : public BlurHashWorkerTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(BlurHashForItem, AnswersTheHashOfImageItemsOnly) {
    const ItemCase &c = GetParam();
    const ClipboardItem item = c.item(m_dir);
    // The worker is shared by the whole process and its count includes earlier tests, so only the
    // difference across the call means anything.
    const int requestsBefore = blurHashWorker().requestCount();
    LogCapture log;

    EXPECT_EQ(awaitTask(blurHashForItem(item)), c.expected);

    EXPECT_EQ(blurHashWorker().requestCount() - requestsBefore, c.asksTheWorker ? 1 : 0);
    expectHashFailureLogged(log, c.logsTheFailure);
}

namespace {

ClipboardItem mediaItem(const QString &path, const QString &extension, const QString &mimeType) {
    return ClipboardItem::fromMedia(path, extension, mimeType, QStringLiteral("clip.") + extension, 1);
}

// The starting point of several cases below, which change one or two fields of it. On its own it
// gives kSolidRedHash, as PngImage shows, so a different answer comes from the changed fields.
ClipboardItem redPngItem(const QTemporaryDir &dir) {
    const QString path = saveImage(dir, QStringLiteral("red.png"), solidImage(20, 10, kRed), "PNG");
    return mediaItem(path, QStringLiteral("png"), QStringLiteral("image/png"));
}

} // namespace

// The cases fix the order of the decisions. The item needs an image type and a local path before
// anything else counts, then a stored hash is returned as it is, and only without one is the
// worker asked.
INSTANTIATE_TEST_SUITE_P(
    , BlurHashForItem,
    ::testing::Values(
        ItemCase{"TextItem", [](const QTemporaryDir &) { return ClipboardItem::fromText(QStringLiteral("hello")); },
                 std::nullopt, false, false},
        ItemCase{
            "UrlItem",
            [](const QTemporaryDir &) { return ClipboardItem::fromUrl(QStringLiteral("https://example.com/a.png")); },
            std::nullopt, false, false},
        ItemCase{"PdfFileItem",
                 [](const QTemporaryDir &dir) {
                     const QString path = writeFile(dir, QStringLiteral("doc.pdf"), "%PDF-1.4\n");
                     return ClipboardItem::fromFile(path, QStringLiteral("pdf"), QStringLiteral("application/pdf"),
                                                    QStringLiteral("doc.pdf"), 9);
                 },
                 std::nullopt, false, false},
        // The item's type decides, not its file's content.
        ItemCase{"PngFileLabelledAsText",
                 [](const QTemporaryDir &dir) {
                     // The file is a real PNG that would hash well, so none can only come from the
                     // label.
                     ClipboardItem item = redPngItem(dir);
                     item.fileMimeType = QStringLiteral("text/plain");
                     return item;
                 },
                 std::nullopt, false, false},
        ItemCase{"ImageWithoutMimeType",
                 [](const QTemporaryDir &dir) {
                     ClipboardItem item = redPngItem(dir);
                     item.fileMimeType = std::nullopt;
                     return item;
                 },
                 std::nullopt, false, false},
        ItemCase{"ImageWithoutLocalPath",
                 [](const QTemporaryDir &dir) {
                     ClipboardItem item = redPngItem(dir);
                     item.localPath = std::nullopt;
                     // Even a stored hash isn't returned when the item has no local path.
                     item.imgBlurHash = QStringLiteral("00TI:j");
                     return item;
                 },
                 std::nullopt, false, false},
        ItemCase{"ImageWithStoredHash",
                 [](const QTemporaryDir &dir) {
                     ClipboardItem item = redPngItem(dir);
                     // Deliberately not the hash of the file, which would be kSolidRedHash, so the
                     // answer shows which of the two was used.
                     item.imgBlurHash = QStringLiteral("00TI:j");
                     return item;
                 },
                 QStringLiteral("00TI:j"), false, false},
        // Not even read: a missing file would give none and a log line.
        ItemCase{"ImageWithStoredHashAndNoFile",
                 [](const QTemporaryDir &dir) {
                     ClipboardItem item = mediaItem(dir.filePath(QStringLiteral("gone.png")), QStringLiteral("png"),
                                                    QStringLiteral("image/png"));
                     item.imgBlurHash = QStringLiteral("00TI:j");
                     return item;
                 },
                 QStringLiteral("00TI:j"), false, false},
        ItemCase{"PngImage", [](const QTemporaryDir &dir) { return redPngItem(dir); }, kSolidRedHash, true, false},
        ItemCase{"PngImageWithEmptyStoredHash",
                 [](const QTemporaryDir &dir) {
                     ClipboardItem item = redPngItem(dir);
                     // An empty stored hash counts as no hash, so the file is hashed after all.
                     item.imgBlurHash = QString();
                     return item;
                 },
                 kSolidRedHash, true, false},
        ItemCase{"GifImage",
                 [](const QTemporaryDir &dir) {
                     return mediaItem(writeFile(dir, QStringLiteral("red.gif"), solidRedGif(20, 10)),
                                      QStringLiteral("gif"), QStringLiteral("image/gif"));
                 },
                 kSolidRedHash, true, false},
        ItemCase{"HeicImage",
                 [](const QTemporaryDir &dir) {
                     // The item passes as an image, so the worker is asked. It is the worker that
                     // finds a type it doesn't decode and answers none without logging.
                     return mediaItem(writeFile(dir, QStringLiteral("photo.heic"), isoMediaFile("heic")),
                                      QStringLiteral("heic"), QStringLiteral("image/heic"));
                 },
                 std::nullopt, true, false},
        ItemCase{"AvifImage",
                 [](const QTemporaryDir &dir) {
                     return mediaItem(writeFile(dir, QStringLiteral("photo.avif"), isoMediaFile("avif")),
                                      QStringLiteral("avif"), QStringLiteral("image/avif"));
                 },
                 std::nullopt, true, false},
        ItemCase{"SvgImage",
                 [](const QTemporaryDir &dir) {
                     return mediaItem(writeFile(dir, QStringLiteral("drawing.svg"), kSvg), QStringLiteral("svg"),
                                      QStringLiteral("image/svg+xml"));
                 },
                 std::nullopt, true, false},
        ItemCase{"InvalidPng",
                 [](const QTemporaryDir &dir) {
                     // The one item case in which decoding is tried and fails. The caller still
                     // gets none and not an error; only the log tells of it.
                     return mediaItem(writeFile(dir, QStringLiteral("broken.png"), kBrokenPng), QStringLiteral("png"),
                                      QStringLiteral("image/png"));
                 },
                 std::nullopt, true, true}),
    CaseName());
