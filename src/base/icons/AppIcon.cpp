/*
 * Draws the program's SVG icons in a single colour and hands them out as pixmaps, icons or direct
 * painting. An id is turned into a resource path, the path into a parsed renderer that is kept for
 * the rest of the run, and the renderer's drawing into a recoloured pixmap. appIcon() and
 * paintAppIcon() both go through appIconPixmap(), which keeps its results in a cache limited by
 * bytes. The renderers and the cache are shared statics without a lock, so all of this belongs on
 * the main thread.
 */
#include "AppIcon.h"

#include "IconsLog.h"

#include <QCache>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <memory>

namespace quillet {

namespace {

struct IconFile {
    IconId id;
    const char *name; // in assets/images/icons, without ".svg"
};

// A new id needs a row here, otherwise its file name is empty. Names need not follow the ids:
// exportFile is "export" and remove is "delete".
constexpr IconFile kIconFiles[] = {
    {IconId::sync, "sync"},
    {IconId::error, "error"},
    {IconId::close, "close"},
    {IconId::lightbulb, "lightbulb"},
    {IconId::emptyTray, "empty_tray"},
    {IconId::clipboard, "clipboard"},
    {IconId::clipboardFilled, "clipboard_filled"},
    {IconId::search, "search"},
    {IconId::searchFilled, "search_filled"},
    {IconId::collections, "collections"},
    {IconId::collectionsFilled, "collections_filled"},
    {IconId::settings, "settings"},
    {IconId::settingsFilled, "settings_filled"},
    {IconId::paste, "paste"},
    {IconId::add, "add"},
    {IconId::syncDisabled, "sync_disabled"},
    {IconId::syncProblem, "sync_problem"},
    {IconId::syncDone, "sync_done"},
    {IconId::copy, "copy"},
    {IconId::pasted, "pasted"},
    {IconId::download, "download"},
    {IconId::openInBrowser, "open_in_browser"},
    {IconId::phone, "phone"},
    {IconId::locked, "locked"},
    {IconId::localOnly, "local_only"},
    {IconId::media, "media"},
    {IconId::loadMore, "load_more"},
    {IconId::share, "share"},
    {IconId::preview, "preview"},
    {IconId::exportFile, "export"},
    {IconId::folder, "folder"},
    {IconId::remove, "delete"},
    {IconId::video, "video"},
    {IconId::audio, "audio"},
    {IconId::upload, "upload"},
    {IconId::compactWindow, "compact_window"},
    {IconId::pin, "pin"},
    {IconId::filter, "filter"},
    {IconId::info, "info"},
    {IconId::lightMode, "light_mode"},
    {IconId::darkMode, "dark_mode"},
    {IconId::systemMode, "system_mode"},
    {IconId::palette, "palette"},
    {IconId::chat, "chat"},
    {IconId::book, "book"},
    {IconId::arrowBack, "arrow_back"},
    {IconId::account, "account"},
    {IconId::logout, "logout"},
    {IconId::chevronRight, "chevron_right"},
    {IconId::driveLogo, "drive_logo"},
    {IconId::dot7, "dot_7"},
    {IconId::dot10, "dot_10"},
    {IconId::dot15, "dot_15"},
    {IconId::dot20, "dot_20"},
    {IconId::dot24, "dot_24"},
    {IconId::swatch, "swatch"},
};

const char *fileName(IconId id) {
    for (const IconFile &file : kIconFiles)
        if (file.id == id) return file.name;
    return "";
}

// The parsed files by path. A file that could not be read stays here as null, so it is
// logged once.
QSvgRenderer *rendererFor(const QString &path) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    const auto found = renderers.constFind(path);
    // A stored null is returned as well, so a file that failed is not read again.
    if (found != renderers.constEnd()) return found->get();
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid()) {
        qCWarning(iconsLog) << "The icon file" << path << "is missing or no SVG; the icon stays empty";
        renderer.reset();
    }
    renderers.insert(path, renderer);
    return renderer.get();
}

// Everything the pixels depend on. The ratio is compared exactly, and the colour includes its
// alpha.
struct PixmapKey {
    IconId id;
    QRgba64 colour;
    int size;
    qreal ratio;
    bool operator==(const PixmapKey &) const = default;
};

// Found by QCache through the key's namespace. It covers the same fields as the comparison, so
// equal keys hash alike.
size_t qHash(const PixmapKey &key, size_t seed = 0) {
    return qHashMulti(seed, int(key.id), quint64(key.colour), key.size, key.ratio);
}

// Held in bytes of pixels: room for every icon of the views in several colours and sizes.
constexpr qsizetype kCacheBytes = 8 * 1024 * 1024;

QCache<PixmapKey, QPixmap> &pixmapCache() {
    static QCache<PixmapKey, QPixmap> cache(kCacheBytes);
    // Pixmaps do not outlive the application object they belong to.
    static const bool emptiedAtQuit = [] {
        // Runs once, on the first use of the cache; the routine itself runs when the application
        // object is destroyed.
        qAddPostRoutine([] { cache.clear(); });
        return true;
    }();
    Q_UNUSED(emptiedAtQuit);
    return cache;
}

} // namespace

QString iconFilePath(IconId id) {
    return QStringLiteral(":/assets/images/icons/%1.svg").arg(QLatin1String(fileName(id)));
}

QPixmap renderIconFile(const QString &path, const QColor &colour, int size, qreal devicePixelRatio) {
    // Tested before the file is looked up, so an empty size neither parses nor logs anything.
    if (size <= 0 || devicePixelRatio <= 0) return {};
    QSvgRenderer *renderer = rendererFor(path);
    if (!renderer) return {};
    // Rounded to whole device pixels: 15 at a ratio of 1.5 is 22.5 and becomes 23.
    const int side = qRound(size * devicePixelRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and whatever the drawing leaves uncovered must have no
    // coverage for the colouring below.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer->render(&painter, QRectF(0, 0, side, side));
    // The drawing gives the coverage; the colour is laid over it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the colour by the alpha already there: a half-covered pixel under a
    // colour of alpha 128 ends at about 64. The file's own colours are lost; only their alpha
    // counts.
    painter.fillRect(image.rect(), colour);
    // The painter must let go of the image before its contents are moved into the pixmap.
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // Set after the drawing, which worked in device pixels; from here on the pixmap reports its
    // size in logical ones.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap appIconPixmap(IconId id, const QColor &colour, int size, qreal devicePixelRatio) {
    const PixmapKey key{id, colour.rgba64(), size, devicePixelRatio};
    QCache<PixmapKey, QPixmap> &cache = pixmapCache();
    if (const QPixmap *cached = cache.object(key)) return *cached;
    QPixmap pixmap = renderIconFile(iconFilePath(id), colour, size, devicePixelRatio);
    // Four bytes a pixel: 24 at ratio 2 costs 48 x 48 x 4 = 9216, so about 910 such pixmaps fit. A
    // null pixmap costs 0 and is cached as well.
    const qsizetype bytes = qsizetype(pixmap.width()) * pixmap.height() * 4;
    // The cache owns this copy and may delete it at once if it is too large, so the caller gets
    // the local pixmap.
    cache.insert(key, new QPixmap(pixmap), bytes);
    return pixmap;
}

QIcon appIcon(IconId id, const QColor &colour, int size) {
    QList<qreal> ratios{1.0, 2.0};
    // Screens that share a ratio add it once; a screen at 1.5 makes the list 1, 2, 1.5.
    for (const QScreen *screen : QGuiApplication::screens())
        if (!ratios.contains(screen->devicePixelRatio())) ratios << screen->devicePixelRatio();
    QIcon icon;
    for (const qreal ratio : ratios) {
        const QPixmap pixmap = appIconPixmap(id, colour, size, ratio);
        // One failed ratio makes the whole icon null, so callers never get a partly filled one.
        if (pixmap.isNull()) return {};
        icon.addPixmap(pixmap);
    }
    return icon;
}

void paintAppIcon(QPainter &painter, IconId id, const QRectF &box, const QColor &colour) {
    const qreal side = std::min(box.width(), box.height());
    // A painter that is not active has no device; 1.0 stands in for its ratio.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The pixmap is made for a whole number of logical pixels but drawn at the exact side: a box
    // of 20.4 x 30 takes the 20 pixmap, stretched to 20.4.
    const QPixmap pixmap = appIconPixmap(id, colour, qRound(side), ratio);
    if (pixmap.isNull()) return;
    const QRectF target(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // The source rectangle is in device pixels: at ratio 2 a side of 20 draws all 40 x 40 pixels
    // into 20 x 20 logical ones.
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

} // namespace quillet
