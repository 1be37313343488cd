#include "base/i18n/AppFonts.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace quillet {
namespace {

const QString kBuildFonts = QStringLiteral(QUILLET_BUILD_FONTS_DIR);

bool buildHasFonts() { return QFile::exists(QDir(kBuildFonts).filePath(QStringLiteral("Poppins_400Regular.ttf"))); }

// Keeps the application font of the other tests.
class AppFontsTest : public ::testing::Test {
protected:
    void TearDown() override { QGuiApplication::setFont(m_font); }

private:
    QFont m_font = QGuiApplication::font();
};

TEST_F(AppFontsTest, WithoutFontFilesTheSystemFontStaysAndTheLogSaysSoOnce) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // A file that is not a font at all is no reason to fail either.
    QFile notAFont(QDir(empty.path()).filePath(QStringLiteral("broken.ttf")));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("not a font");
    notAFont.close();
    const QString missing = QDir(empty.path()).filePath(QStringLiteral("missing"));

    for (const QString &folder : {empty.path(), missing, QString()}) {
        SCOPED_TRACE(folder.toStdString());
        testsupport::LogCapture log(QStringLiteral("quillet.i18n"));
        const QString before = QGuiApplication::font().family();
        EXPECT_FALSE(loadAppFonts(folder));
        EXPECT_EQ(QGuiApplication::font().family(), before);
        EXPECT_EQ(log.all().filter(QStringLiteral("the system font stays")).size(), 1) << log.joined().toStdString();
    }
}

TEST_F(AppFontsTest, TheDownloadedFontsBecomeTheApplicationFont) {
    if (!buildHasFonts())
        GTEST_SKIP() << "This build has no Poppins fonts in " << kBuildFonts.toStdString() << " (./dev downloads them)";
    ASSERT_TRUE(loadAppFonts(kBuildFonts));
    EXPECT_EQ(QGuiApplication::font().family(), kAppFontFamily);
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), kAppFontFamily);

    // The weights the text styles use are the font's own, not made up from the regular one.
    const QStringList styles = QFontDatabase::styles(kAppFontFamily);
    for (const char *style : {"Regular", "Medium", "SemiBold", "Bold", "Italic", "Bold Italic"})
        EXPECT_TRUE(styles.contains(QString::fromLatin1(style))) << style << " in " << styles.join(u", ").toStdString();
}

TEST(AppFontsFolder, TheEnvironmentChoosesTheFolder) {
    qputenv("QUILLET_FONTS_DIR", "/somewhere/fonts");
    EXPECT_EQ(appFontsFolder(), QStringLiteral("/somewhere/fonts"));
    qunsetenv("QUILLET_FONTS_DIR");
    // The test program is not installed: the build's folder.
    EXPECT_EQ(appFontsFolder(), kBuildFonts);
}

} // namespace
} // namespace quillet
