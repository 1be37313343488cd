/*
 * Finds the folder of the bundled fonts and makes their family the application's default font.
 * Loading needs a running QGuiApplication and changes the default only when a loaded file provides
 * kAppFontFamily. Every other outcome is logged, returns false and leaves the default font as it
 * was.
 */
#include "AppFonts.h"

#include "I18nLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace quillet {

QString appFontsFolder() {
    // A variable that is set but empty still wins; loadAppFonts then reports that no folder was
    // given.
    if (qEnvironmentVariableIsSet("QUILLET_FONTS_DIR")) return qEnvironmentVariable("QUILLET_FONTS_DIR");
    if (QCoreApplication::instance()) {
        // A program in /usr/bin looks in /usr/share/quillet-clipboard/fonts. The path of the
        // program is known only once an application object exists, hence the test above.
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../share/quillet-clipboard/fonts"));
        if (QFileInfo(installed).isDir()) return installed;
    }
    return QStringLiteral(QUILLET_BUILD_FONTS_DIR);
}

bool loadAppFonts(const QString &fontsFolder) {
    const auto fallBack = [&fontsFolder](const QString &why) {
        qCInfo(i18nLog).noquote() << QStringLiteral("No %1 font loaded from \"%2\" (%3); the system font stays")
                                         .arg(kAppFontFamily, fontsFolder, why);
        return false;
    };
    // The font database needs the GUI application; a plain QCoreApplication ends here.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return fallBack(QStringLiteral("there is no QGuiApplication"));

    if (fontsFolder.isEmpty()) return fallBack(QStringLiteral("no folder given"));
    const QDir folder(fontsFolder);
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.TTF")}, QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty()) return fallBack(QStringLiteral("no TrueType files there"));

    int added = 0;
    bool hasFamily = false;
    for (const QString &file : files) {
        const QString path = folder.filePath(file);
        const int id = QFontDatabase::addApplicationFont(path);
        // A negative id means the file was not usable; the others are still tried.
        if (id < 0) {
            qCWarning(i18nLog).noquote() << "Cannot load the font" << path;
            continue;
        }
        ++added;
        hasFamily = hasFamily || QFontDatabase::applicationFontFamilies(id).contains(kAppFontFamily);
    }
    // With three files, one of them broken and neither of the rest in the family, the log says "2
    // of 3 files loaded". Those two stay registered.
    if (!hasFamily)
        return fallBack(QStringLiteral("%1 of %2 files loaded, none of the family").arg(added).arg(files.size()));

    // Starts from the current default, so its size and other attributes are kept and only the
    // families change.
    QFont font = QGuiApplication::font();
    // Poppins has no emoji: they come from the colour emoji font, not from the first system
    // font that has them (which may draw them as outlines).
    font.setFamilies({kAppFontFamily, kColourEmojiFontFamily});
    QGuiApplication::setFont(font);
    qCInfo(i18nLog).noquote() << "Loaded" << added << "font files from" << fontsFolder << "- the font is"
                              << kAppFontFamily;
    return true;
}

} // namespace quillet
