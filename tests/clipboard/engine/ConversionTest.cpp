/*
 * Puts one fake clipboard item at a time through the converter and checks what content comes out,
 * or that none does. The item goes onto the fake port, a reader is opened on it and the converter
 * is called directly, so the monitor's choice of format plays no part here. Content that needs a
 * file is written under the fixture's temporary data folder, where the tests read it back and
 * count it. The last test needs no clipboard and checks just how stored file names are cut to
 * length.
 */
#include "EngineFixture.h"

#include "clipboard/ContentConverter.h"
#include "clipboard/ContentFileStore.h"

#include <QRegularExpression>

using namespace quillet;
using namespace quillet::testsupport;
using F = ClipboardFormat;

namespace {

class ConversionTest : public EngineTest {
protected:
    // Replaces whatever the port held, so several calls in one test do not see each other's items.
    // An empty result means that the format gave nothing to keep, which is not the same as a read
    // that throws.
    Opt<ClipContent> convert(FakeClipboardItem item, F format) {
        port->items = {item};
        auto reader = awaitTask(port->openReader());
        return awaitTask(conversion::convertFormat(ReaderScope{reader, std::nullopt}, format));
    }
    // Source files land in the top of the temporary folder, outside "offline", so storedFiles()
    // does not count them.
    QString writeFile(const QString &name, const QByteArray &bytes) { return writeTestFile(dir, name, bytes); }
    // A URI the source read from a text, as a text's URI format is offered.
    static FakeClipboardItem uriFromText(const QString &text) {
        FakeClipboardItem item;
        item.uris[F::uri] = NamedUri{QUrl(text), std::nullopt, text};
        item.order << F::uri;
        return item;
    }
};

} // namespace

TEST_F(ConversionTest, TextsAndLinks) {
    // An empty type means that no content is expected; the value is then not looked at.
    struct Case {
        const char *name;
        FakeClipboardItem item;
        F format;
        Opt<ClipItemType> type;
        QString value;
    } cases[] = {
        {"only spaces", FakeClipboardItem().text(F::plainText, "   \t "), F::plainText, std::nullopt, {}},
        {"escapes stay", FakeClipboardItem().text(F::plainText, "a%20b 100%"), F::plainText, ClipItemType::text,
         "a%20b 100%"},
        {"capital scheme", FakeClipboardItem().uri(F::uri, QUrl("HTTPS://Example.org/x")), F::uri, ClipItemType::url,
         "https://example.org/x"},
        {"unsupported scheme", FakeClipboardItem().uri(F::uri, QUrl("javascript:alert(1)")), F::uri, ClipItemType::text,
         "javascript:alert(1)"},
        {"no URI, so text", FakeClipboardItem().empty(F::uri).text(F::plainText, "#ff8800"), F::uri, ClipItemType::text,
         "#ff8800"},
        {"a text kept as copied", uriFromText("ID:12345"), F::uri, ClipItemType::text, "ID:12345"},
        {"escapes kept", uriFromText("Note:Hello%20World"), F::uri, ClipItemType::text, "Note:Hello%20World"},
        {"a link from a text", uriFromText("HTTPS://Example.org/a"), F::uri, ClipItemType::url,
         "https://example.org/a"},
        {"no-break space", FakeClipboardItem().text(F::plainText, QString::fromUtf16(u"100\u00A0km")), F::plainText,
         ClipItemType::text, "100 km"},
    };
    for (const Case &c : cases) {
        const Opt<ClipContent> content = convert(c.item, c.format);
        // Wrapped as an optional so that "no content" can be compared with the expected type in
        // the same line.
        EXPECT_EQ(content ? Opt<ClipItemType>(content->type()) : std::nullopt, c.type) << c.name;
        // Reached without content also in the case that expects none; the check above has already
        // told a wrong one.
        if (!content) continue;
        const QString value =
            content->type() == ClipItemType::url ? content->urlValue()->toString() : *content->textValue();
        EXPECT_EQ(value, c.value) << c.name;
    }
    // Text that stands in for an offered but empty URI still gets its category, as if it had been
    // asked for as plain text.
    EXPECT_EQ(convert(FakeClipboardItem().empty(F::uri).text(F::plainText, "#ff8800"), F::uri)->textCategory(),
              TextCategory::color);
}

TEST_F(ConversionTest, TextFiles) {
    // 1024 bytes is the largest text file here that is taken in as a plain text; one byte more,
    // below, stays a file.
    EXPECT_EQ(convert(FakeClipboardItem().file(F::plainTextFile, QByteArray(1024, 'a')), F::plainTextFile)->type(),
              ClipItemType::text);
    const QByteArray longText(1025, 'b');
    const Opt<ClipContent> file =
        convert(FakeClipboardItem().file(F::plainTextFile, longText, "notes.md"), F::plainTextFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->type(), ClipItemType::file);
    EXPECT_EQ(file->size(), 1025);
    // The file's content carries the full text too; it is cut to 1024 characters later, when an
    // item is built from it.
    EXPECT_EQ(file->textValue()->size(), 1025);
    // The extension follows the plain text format and not the source name: "notes.md" is stored as
    // "<uuid>_notes.txt".
    EXPECT_EQ(file->extension(), ".txt");
    EXPECT_TRUE(file->file()->contains("/offline/files/"));
    EXPECT_TRUE(
        QRegularExpression("^[0-9a-f-]{36}_notes\\.txt$").match(QFileInfo(*file->file()).fileName()).hasMatch());
    EXPECT_EQ(readAll(*file->file()), longText);
    // An empty text file gives no content, just as a text of spaces does.
    EXPECT_FALSE(convert(FakeClipboardItem().file(F::plainTextFile, QByteArray()), F::plainTextFile));
}

TEST_F(ConversionTest, Images) {
    const QByteArray png = pngBytes(); // fewer than 100 bytes: all of them are the header
    const Opt<ClipContent> media = convert(FakeClipboardItem().file(F::png, png), F::png);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->type(), ClipItemType::media);
    EXPECT_EQ(media->mimeType(), "image/png");
    EXPECT_EQ(media->size(), png.size());
    // The item had no name, so nothing stands between the "_" after the uuid and the extension.
    EXPECT_TRUE(QFileInfo(*media->file()).fileName().endsWith("_.png"));
    EXPECT_TRUE(media->file()->contains("/offline/medias/"));
    EXPECT_EQ(readAll(*media->file()), png);
    // Bytes the header does not tell are typed by the stored name.
    EXPECT_EQ(convert(FakeClipboardItem().file(F::heic, QByteArray(10, '\x01')), F::heic)->mimeType(), "image/heif");
    // BMP can be chosen as a format but converts to nothing, so a clipboard where it wins stores
    // nothing.
    EXPECT_FALSE(convert(FakeClipboardItem().file(F::bmp, "BM"), F::bmp));
    EXPECT_FALSE(convert(FakeClipboardItem().empty(F::png), F::png));
}

TEST_F(ConversionTest, FileUris) {
    const QString report = writeFile("report.pdf", "%PDF-1.4 fake");
    const Opt<ClipContent> copied =
        convert(FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(report)), F::fileUri);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->name(), "report");
    EXPECT_EQ(copied->extension(), ".pdf");
    EXPECT_EQ(copied->mimeType(), "application/pdf");
    // The content is a copy in the data folder; reading it back shows that the bytes came along
    // and not just the name.
    EXPECT_EQ(readAll(*copied->file()), "%PDF-1.4 fake");

    const QString bare = writeFile("Makefile", "all:");
    const Opt<ClipContent> noExt = convert(FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(bare)), F::fileUri);
    ASSERT_TRUE(noExt);
    EXPECT_TRUE(noExt->file()->endsWith("_Makefile."));
    EXPECT_EQ(noExt->extension(), "."); // the stored name ends in a dot with nothing after it

    // 120 two-byte letters: the stored name would have 282 bytes with its "<uuid>_" prefix.
    const QString longBase = QString(120, QChar(0xE9));
    const QString longName = writeFile(longBase + ".docx", "long");
    const Opt<ClipContent> shortened =
        convert(FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(longName)), F::fileUri);
    ASSERT_TRUE(shortened);
    // Only the name on disk is shortened; the content keeps the full name of the source file.
    EXPECT_EQ(shortened->name(), longBase);
    EXPECT_EQ(shortened->extension(), ".docx");
    const QString storedName = QFileInfo(*shortened->file()).fileName();
    EXPECT_LE(storedName.toUtf8().size(), 255);
    EXPECT_GE(storedName.toUtf8().size(), 254); // whole two-byte letters only
    EXPECT_TRUE(storedName.endsWith(QString(QChar(0xE9)) + ".docx")) << storedName.toStdString();
    EXPECT_EQ(readAll(*shortened->file()), "long");

    // A missing path, a device and a directory all give no content and do not throw.
    for (const char *notAFile : {"/nonexistent/file.txt", "/dev/zero", "/tmp"})
        EXPECT_FALSE(convert(FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(notAFile)), F::fileUri))
            << notAFile;
    // The report, the Makefile and the long name; the three refused paths left nothing behind.
    EXPECT_EQ(storedFiles().size(), 3);
}

// The prefix takes 37 of the 255 bytes, which leaves 218 for base, dot and extension. With ".pdf"
// that is 214 letters "a"; at three bytes each, 71 characters fit (213 bytes). The group of "a"
// and two emoji has 9 bytes: 23 groups make 207, then "a" and one emoji make 212, and a second
// emoji would pass 214. An extension that is too long by itself pushes the base out and is cut to
// 217 letters after its dot.
TEST(StoredFileName, FitsTheFileSystemAndKeepsWholeCharacters) {
    struct Case {
        QString base;
        QString extension;
        QString storedBase; // after "<uuid>_"
    } cases[] = {
        {"report", "pdf", "report.pdf"},
        {QString(250, 'a'), "pdf", QString(214, 'a') + ".pdf"},
        {QString(100, QChar(0x20AC)), "txt", QString(71, QChar(0x20AC)) + ".txt"}, // three bytes each
        {QString::fromUtf16(u"a\U0001F600\U0001F600").repeated(40), "png",
         QString::fromUtf16(u"a\U0001F600\U0001F600").repeated(23) + QString::fromUtf16(u"a\U0001F600.png")},
        {"x", QString(300, 'e'), "." + QString(217, 'e')},
    };
    for (const Case &c : cases) {
        const QString name = contentfiles::storedFileName(c.base, c.extension);
        EXPECT_LE(name.toUtf8().size(), 255) << c.storedBase.toStdString();
        // Skips the 36 characters of the uuid and the "_", which differ from run to run.
        EXPECT_EQ(name.mid(37), c.storedBase);
    }
}
