#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace quillet {

// The icons of the views. Each is an SVG file of ours on a 24 x 24 grid, drawn in the one
// colour `currentColor`, embedded under ":/assets/images/icons/".
enum class IconId {
    // The shared views.
    sync,      // two arrows turning counter-clockwise round a circle
    error,     // a disc with an exclamation mark cut out
    close,     // a cross
    lightbulb, // a bulb on its base
    emptyTray, // an empty tray
    // The navigation destinations, outlined, and filled for the selected one.
    clipboard,
    clipboardFilled,
    search,
    searchFilled,
    collections,
    collectionsFilled,
    settings,
    settingsFilled,
    // The main action buttons.
    paste,        // a board with an arrow down into it
    add,          // a plus
    syncDisabled, // the sync circle struck through: no sync available
    syncProblem,  // the sync circle round an exclamation mark: the last check failed
    syncDone,     // a cloud with a tick: everything synced
    // The cards and their menu.
    copy,
    pasted, // a board with a filled clip
    download,
    openInBrowser,
    phone,
    locked,
    localOnly, // a cloud struck through: on this device only
    media,
    loadMore,
    share,
    preview,
    exportFile,
    folder,
    remove, // a bin
    // The preview's media overlays and the drop zone.
    video,
    audio,
    upload, // an arrow up out of a tray
    // The window's own title bar.
    compactWindow, // a window with its narrow right-hand strip filled
    pin,
    // The search bar.
    filter, // three lines, each shorter than the one above
    // The settings and the feature tour.
    info,
    lightMode,  // a sun
    darkMode,   // a crescent moon
    systemMode, // a half-filled disc
    palette,
    chat,
    book,
    // The pages' app bars and the account button.
    arrowBack, // an arrow pointing back, to the left
    account,   // a head and shoulders
    logout,    // an arrow leaving an open frame to the right
    // Settings rows that open more.
    chevronRight, // a chevron pointing right
    // The drive connection row.
    driveLogo, // a triangle of three bands in three shades
    // The settings' drop-down entries: filled dots of 7 to 24 in a box of 24, growing with the
    // size they stand for, and the swatch of the theme colour (a filled rounded square).
    dot7,
    dot10,
    dot15,
    dot20,
    dot24,
    swatch,
};

// One past the last id: the ids are 0 to kIconIdCount - 1.
inline constexpr int kIconIdCount = int(IconId::swatch) + 1;

// The resource path of the icon's file, such as ":/assets/images/icons/sync.svg".
QString iconFilePath(IconId id);

// The icon at `size` x `size` logical pixels for `devicePixelRatio`: every pixel the drawing
// covers has the red, green and blue of `colour`, and the colour's alpha times the coverage.
// Pixmaps are cached by (id, colour, size, ratio), so the same key gives the same pixmap. A
// file that is missing or no SVG gives a null pixmap and is logged once. Main thread only.
QPixmap appIconPixmap(IconId id, const QColor &colour, int size, qreal devicePixelRatio);

// The icon of `size` logical pixels, sharp at the ratios 1 and 2 and at those of the screens;
// null where appIconPixmap is.
QIcon appIcon(IconId id, const QColor &colour, int size);

// Draws the icon centred in `box`, as large as its shorter side, at the ratio of the
// painter's device.
void paintAppIcon(QPainter &painter, IconId id, const QRectF &box, const QColor &colour);

// What appIconPixmap does for a file of any path, without the pixmap cache. A file that
// cannot be read is logged once per path and gives a null pixmap.
QPixmap renderIconFile(const QString &path, const QColor &colour, int size, qreal devicePixelRatio);

} // namespace quillet
