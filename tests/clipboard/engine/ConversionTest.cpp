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
    Opt<ClipContent> convert(FakeClipboardItem item, F format) {
        port->items = {item};
        auto reader = awaitTask(port->openReader());
        return awaitTask(conversion::convertFormat(ReaderScope{reader, std::nullopt}, format));
    }
    QString writeFile(const QString &name, const QByteArray &bytes) { return writeTestFile(dir, name, bytes); }
};

} // namespace

TEST_F(ConversionTest, TextsAndLinks) {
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
    };
    for (const Case &c : cases) {
        const Opt<ClipContent> content = convert(c.item, c.format);
        EXPECT_EQ(content ? Opt<ClipItemType>(content->type()) : std::nullopt, c.type) << c.name;
        if (!content) continue;
        const QString value =
            content->type() == ClipItemType::url ? content->urlValue()->toString() : *content->textValue();
        EXPECT_EQ(value, c.value) << c.name;
    }
    EXPECT_EQ(convert(FakeClipboardItem().empty(F::uri).text(F::plainText, "#ff8800"), F::uri)->textCategory(),
              TextCategory::color);
}

TEST_F(ConversionTest, TextFiles) {
    EXPECT_EQ(convert(FakeClipboardItem().file(F::plainTextFile, QByteArray(1024, 'a')), F::plainTextFile)->type(),
              ClipItemType::text);
    const QByteArray longText(1025, 'b');
    const Opt<ClipContent> file =
        convert(FakeClipboardItem().file(F::plainTextFile, longText, "notes.md"), F::plainTextFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->type(), ClipItemType::file);
    EXPECT_EQ(file->size(), 1025);
    EXPECT_EQ(file->textValue()->size(), 1025);
    EXPECT_EQ(file->extension(), ".txt");
    EXPECT_TRUE(file->file()->contains("/offline/files/"));
    EXPECT_TRUE(
        QRegularExpression("^[0-9a-f-]{36}_notes\\.txt$").match(QFileInfo(*file->file()).fileName()).hasMatch());
    EXPECT_EQ(readAll(*file->file()), longText);
    EXPECT_FALSE(convert(FakeClipboardItem().file(F::plainTextFile, QByteArray()), F::plainTextFile));
}

TEST_F(ConversionTest, Images) {
    const QByteArray png = pngBytes(); // fewer than 100 bytes: all of them are the header
    const Opt<ClipContent> media = convert(FakeClipboardItem().file(F::png, png), F::png);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->type(), ClipItemType::media);
    EXPECT_EQ(media->mimeType(), "image/png");
    EXPECT_EQ(media->size(), png.size());
    EXPECT_TRUE(QFileInfo(*media->file()).fileName().endsWith("_.png"));
    EXPECT_TRUE(media->file()->contains("/offline/medias/"));
    EXPECT_EQ(readAll(*media->file()), png);
    // Bytes the header does not tell are typed by the stored name.
    EXPECT_EQ(convert(FakeClipboardItem().file(F::heic, QByteArray(10, '\x01')), F::heic)->mimeType(), "image/heif");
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
    EXPECT_EQ(readAll(*copied->file()), "%PDF-1.4 fake");

    const QString bare = writeFile("Makefile", "all:");
    const Opt<ClipContent> noExt = convert(FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(bare)), F::fileUri);
    ASSERT_TRUE(noExt);
    EXPECT_TRUE(noExt->file()->endsWith("_Makefile."));
    EXPECT_EQ(noExt->extension(), "."); // the stored name ends in a dot with nothing after it

    for (const char *notAFile : {"/nonexistent/file.txt", "/dev/zero", "/tmp"})
        EXPECT_FALSE(convert(FakeClipboardItem().uri(F::fileUri, QUrl::fromLocalFile(notAFile)), F::fileUri))
            << notAFile;
    EXPECT_EQ(storedFiles().size(), 2);
}
