#pragma once

#include <QString>

namespace quillet {

// The font family of every text style of the program.
inline const QString kAppFontFamily = QStringLiteral("Poppins");
// Where the characters Poppins lacks, the emoji above all, are looked up first.
inline const QString kColourEmojiFontFamily = QStringLiteral("Noto Color Emoji");

// Where the app's fonts are: the folder in QUILLET_FONTS_DIR when that is set; otherwise
// "../share/quillet-clipboard/fonts" beside the executable when it exists (an installed
// program); otherwise the fonts folder of the build.
QString appFontsFolder();

// Adds every TrueType font in the folder to the application's fonts and makes "Poppins" the
// application's font family, with the colour emoji font after it. Without Poppins fonts there (a build without the download, a
// missing folder) it says once in the log that the system font stays and answers false.
// Needs a QGuiApplication; main thread only.
bool loadAppFonts(const QString &fontsFolder);

} // namespace quillet
