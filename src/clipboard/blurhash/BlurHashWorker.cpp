/*
 * Turns image files into blur hashes and blur hashes into small JPEG placeholders, with the work
 * done on a worker thread. On the main side, a coroutine gets the shared handle, which starts the
 * thread on the first request, waits for it to be ready and sends a command with its argument. On
 * the worker side, answerBlurHashRequest picks the encode or decode path and turns every exception
 * into a failure value. The main side then rebuilds an exception from that value or unpacks the
 * reply pair, whose first slot is for placeholder bytes and whose second is for a hash.
 */
#include "clipboard/blurhash/BlurHashWorker.h"

#include "clipboard/blurhash/BlurHash.h"
#include "clipboard/blurhash/BlurHashLog.h"
#include "model/Errors.h"
#include "store/worker/RequestWorker.h"
#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerMessages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QThread>

#include <algorithm>
#include <exception>

namespace quillet {

namespace {

// The first bytes of a file that the type lookup reads.
constexpr qsizetype kMimeHeaderSize = 100;

// The image format a MIME type is decoded as; none for the types that get no hash.
Opt<QByteArray> imageFormatForMimeType(const QString &mimeType) {
    if (mimeType == u"image/gif") return QByteArrayLiteral("gif");
    if (mimeType == u"image/jpeg" || mimeType == u"image/jpg") return QByteArrayLiteral("jpeg");
    if (mimeType == u"image/png") return QByteArrayLiteral("png");
    if (mimeType == u"image/webp") return QByteArrayLiteral("webp");
    if (mimeType == u"image/tiff") return QByteArrayLiteral("tiff");
    return std::nullopt;
}

QByteArray readWholeFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Couldn't open the image file: %1").arg(file.errorString()));
    QByteArray data = file.readAll();
    // readAll returns whatever it got even when reading fails, so only the error state tells a
    // broken read from a short or empty file.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Couldn't read the image file: %1").arg(file.errorString()));
    return data;
}

// Compares the exact stored type and converts nothing: a number or a byte array is not text. An
// invalid QVariant, which stands for "none" in a reply, is not text either.
bool isText(const QVariant &value) { return value.metaType() == QMetaType::fromType<QString>(); }

QVariant failureReply(const std::exception_ptr &error) { return QVariant::fromValue(describeFailure(error)); }

// Rebuilds the exception from the type name the worker recorded. The names must match what
// describeFailure writes; any other name ends in WorkerTaskError, which takes the whole failure.
[[noreturn]] void throwFailure(const WorkerFailure &failure) {
    if (failure.typeName == u"FormatError") throw FormatError(failure.message);
    if (failure.typeName == u"ArgumentError") throw ArgumentError(failure.message);
    throw WorkerTaskError(failure);
}

} // namespace

// ---- Worker side ----

QSize blurHashImageSize(QSize size) {
    // An empty size comes back unchanged, so the scaling below never sees a zero side.
    if (size.isEmpty() || std::max(size.width(), size.height()) <= kBlurHashMaxImageSide) return size;
    const QSize bounded = size.scaled(kBlurHashMaxImageSide, kBlurHashMaxImageSide, Qt::KeepAspectRatio);
    // Integer scaling can round the short side to 0: 4000 x 3000 gives 100 x 75, but 5000 x 10
    // gives 100 x 0, which is raised to 100 x 1.
    return {std::max(1, bounded.width()), std::max(1, bounded.height())};
}

QImage loadImageForBlurHash(const QByteArray &data, const QByteArray &format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The type lookup chose the decoder; the reader does not second-guess it.
    reader.setAutoDetectImageFormat(false);
    // Hash the image the way it is shown: upright, as its orientation tag says.
    reader.setAutoTransform(true);
    // A decoder that can (JPEG) decodes straight at the small size; the others decode at full
    // size and the reader scales the result down smoothly.
    const QSize stored = reader.size();
    // The scaled size has to be set before read(). It applies to the stored, not yet rotated
    // pixels: a 4000 x 3000 photo tagged for a quarter turn is read at 100 x 75 and comes out as
    // 75 x 100. The limit is on the long side, so it holds in both orientations.
    if (stored.isValid() && blurHashImageSize(stored) != stored) reader.setScaledSize(blurHashImageSize(stored));

    QImage image = reader.read();
    if (image.isNull())
        throw FormatError(QStringLiteral("The image could not be decoded as %1: %2")
                              .arg(QString::fromLatin1(format), reader.errorString()));
    // Readers that did not know the size up front.
    const QSize wanted = blurHashImageSize(image.size());
    // The wanted size already has the right proportions, including a side raised to 1, so the
    // aspect ratio must not be applied a second time.
    if (wanted != image.size()) image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

Opt<QString> blurHashOfImageFile(const QString &path) {
    try {
        const QByteArray data = readWholeFile(path);
        // Works from the name and leading bytes already in memory, so the file is not opened a
        // second time.
        const QMimeType mimeType = QMimeDatabase().mimeTypeForFileNameAndData(path, data.left(kMimeHeaderSize));
        const Opt<QByteArray> format = mimeType.isValid() ? imageFormatForMimeType(mimeType.name()) : std::nullopt;
        // An unsupported type leaves here, before any decoding, and so without the log entry that
        // the catch block writes.
        if (!format) return std::nullopt;
        return encodeBlurHash(loadImageForBlurHash(data, *format), kBlurHashComponentsX, kBlurHashComponentsY);
    } catch (...) {
        // The error names what failed; it never carries the file's bytes.
        const WorkerFailure failure = describeFailure(std::current_exception());
        qCCritical(blurHashLog).noquote()
            << "Couldn't get blur hash from the image!" << failure.typeName + QStringLiteral(": ") + failure.message;
        return std::nullopt;
    }
}

// Decoding comes first, so a bad hash throws before any JPEG is written. The writer fills `bytes`
// through the buffer.
QByteArray blurHashPlaceholderJpeg(const QString &hash) {
    const QImage placeholder = decodeBlurHash(hash, kBlurHashPlaceholderWidth, kBlurHashPlaceholderHeight);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArrayLiteral("jpeg"));
    if (!writer.write(placeholder))
        throw FormatError(
            QStringLiteral("Couldn't encode the blur hash placeholder as JPEG: %1").arg(writer.errorString()));
    return bytes;
}

QVariant answerBlurHashRequest(const QVariant &request) {
    try {
        // A request of another type becomes an empty list, so it fails the size check below with
        // the same message as a list of the wrong length.
        const QVariantList pair =
            request.metaType() == QMetaType::fromType<QVariantList>() ? request.toList() : QVariantList();
        if (pair.size() != 2 || !isText(pair[0]) || !isText(pair[1]))
            throw ArgumentError(QStringLiteral("A blur hash request is a pair of texts: a command and its argument"));
        const QString command = pair[0].toString();
        const QString argument = pair[1].toString();
        if (command == kBlurHashEncodeCommand) {
            const Opt<QString> hash = blurHashOfImageFile(argument);
            // A file without a hash is still a normal answer: both slots are then invalid
            // QVariants, and the main side reads that as none, not as an error.
            return QVariantList{QVariant(), hash ? QVariant(*hash) : QVariant()};
        }
        if (command == kBlurHashDecodeCommand)
            return QVariantList{QVariant(blurHashPlaceholderJpeg(argument)), QVariant()};
        throw ArgumentError(QStringLiteral("The blur hash worker has no command \"%1\"").arg(command));
    } catch (...) {
        // Covers the malformed request and the unknown command thrown above as well as decoding
        // errors, so the sender gets a reply in each case.
        return failureReply(std::current_exception());
    }
}

RequestWorkerEntry blurHashWorkerEntry() {
    // The function captures nothing, so no state passes from one request to the next, and it
    // replies exactly once per message.
    return RequestWorkerEntry(WorkerEntry::fromFunction(
        [](const QVariant &message, const WorkerEntry::Reply &reply) { reply(answerBlurHashRequest(message)); }));
}

// ---- Main side ----

BlurHashWorker::BlurHashWorker(QObject *parent) : QObject(parent) {}

BlurHashWorker::~BlurHashWorker() = default; // the RequestWorker child disposes of the thread

RequestWorker *BlurHashWorker::startedWorker() {
    // The QPointer turns null if the RequestWorker is destroyed, and the next request then starts
    // a new one. The member is set only after start() returns, so isStarted() stays false if that
    // throws.
    if (!m_worker) {
        auto *worker = new RequestWorker(this);
        const RequestWorkerEntry entry = blurHashWorkerEntry();
        worker->start(entry, kBlurHashWorkerName);
        m_worker = worker;
    }
    return m_worker;
}

// The texts are taken by value because the coroutine's frame outlives the caller's expression. The
// two QPointers let it notice after a wait that this object or its worker has been destroyed.
QCoro::Task<QVariantList> BlurHashWorker::request(QString command, QString argument) {
    const QPointer<BlurHashWorker> self(this);
    const QPointer<RequestWorker> worker(startedWorker());
    // Counted before the first wait, so requests that fail later are included.
    ++m_requestCount;

    auto readiness = worker->ready();
    const bool ready = co_await std::move(readiness);
    // Either object may have gone while the coroutine was suspended, so both are checked before
    // the worker is used again.
    if (!self || !worker || !ready)
        throw WorkerEndedError(QStringLiteral("Worker \"%1\" ended before it was ready").arg(kBlurHashWorkerName));

    QVariant payload = QVariantList{std::move(command), std::move(argument)};
    auto pending = worker->request(std::move(payload));
    const QVariant reply = co_await std::move(pending);

    // Has to come before the pair check: a WorkerFailure is not a list and would otherwise be
    // reported as a malformed reply, losing its real error. From here on only the reply is used,
    // no member, so the object's lifetime no longer matters.
    if (isMessageOf<WorkerFailure>(reply)) throwFailure(reply.value<WorkerFailure>());
    const QVariantList pair = reply.metaType() == QMetaType::fromType<QVariantList>() ? reply.toList() : QVariantList();
    if (pair.size() != 2)
        throw WorkerError(QStringLiteral("Worker \"%1\" sent a reply that is not a pair").arg(kBlurHashWorkerName));
    co_return pair;
}

BlurHashWorker &blurHashWorker() {
    static QPointer<BlurHashWorker> current;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) throw WorkerError(QStringLiteral("The blur hash worker needs a QCoreApplication"));
    Q_ASSERT(QThread::currentThread() == application->thread());
    // A child of the application: a new application gets a new worker.
    if (!current || current->parent() != application) current = new BlurHashWorker(application);
    return *current;
}

QCoro::Task<Opt<QString>> blurHashForItem(ClipboardItem item) {
    const bool isImage = item.fileMimeType && item.fileMimeType->startsWith(u"image/");
    const bool isLocal = item.localPath && !item.localPath->isEmpty();
    // Tested before the stored hash, so an image that has a hash but no local path still gives
    // none.
    if (!isImage || !isLocal) co_return std::nullopt;
    // An empty stored hash counts as missing and the file is hashed.
    if (item.imgBlurHash && !item.imgBlurHash->isEmpty()) co_return item.imgBlurHash;
    auto encoding = encodeBlurHashInWorker(*item.localPath);
    co_return co_await std::move(encoding);
}

QCoro::Task<Opt<QString>> encodeBlurHashInWorker(QString path) {
    QString command = kBlurHashEncodeCommand;
    auto pending = blurHashWorker().request(std::move(command), std::move(path));
    const QVariantList reply = co_await std::move(pending);
    // request() has made sure that the reply has two elements, so indexing is in range here and in
    // the decode below.
    if (!isText(reply[1])) co_return std::nullopt;
    co_return reply[1].toString();
}

QCoro::Task<QByteArray> decodeBlurHashInWorker(QString hash) {
    QString command = kBlurHashDecodeCommand;
    auto pending = blurHashWorker().request(std::move(command), std::move(hash));
    const QVariantList reply = co_await std::move(pending);
    // Unlike an encode, a decode has no "none" answer: a bad hash has already been thrown by
    // request(), so a missing placeholder here means a malformed reply.
    if (reply[0].metaType() != QMetaType::fromType<QByteArray>())
        throw WorkerError(
            QStringLiteral("Worker \"%1\" answered a decode without a placeholder").arg(kBlurHashWorkerName));
    co_return reply[0].toByteArray();
}

} // namespace quillet
