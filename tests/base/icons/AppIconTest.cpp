/*
 * Checks that icon files are turned into pixmaps of a given colour, size and pixel ratio. The
 * tests walk through all icon ids, render them and inspect the resulting pixels, and they compare
 * the ids with the embedded files. Others look at the rendering from outside: whether equal
 * requests share a pixmap, how an unreadable file is reported, and whether painting stays inside
 * its rectangle. They use the application's pixmap and icon classes, so a Qt GUI application has
 * to exist while they run.
 */
#include "base/icons/AppIcon.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Relies on the ids being numbered from 0 to kIconIdCount - 1 without gaps, as each number is cast
// to an id.
QList<IconId> allIds() {
    QList<IconId> ids;
    for (int i = 0; i < kIconIdCount; ++i) ids << IconId(i);
    return ids;
}

// Folder and path are dropped and the extension kept, so the result can be compared with the names
// from a directory listing.
QString nameOf(IconId id) { return QFileInfo(iconFilePath(id)).fileName(); }

// The pixels the drawing covers, unpremultiplied.
QList<QColor> coveredPixels(const QImage &image) {
    // In a premultiplied image the colour channels are scaled by alpha: red at half opacity is
    // stored as about 128. Converting first gives back about 255, so the channels can be compared
    // with the requested colour.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    QList<QColor> pixels;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (qAlpha(plain.pixel(x, y)) > 0) pixels << QColor::fromRgba(plain.pixel(x, y));
    return pixels;
}

} // namespace

TEST(AppIconTest, EveryIdRendersItsFileInTheAskedColourAndSize) {
    struct Case {
        int size;
        qreal ratio;
        QColor colour;
    };
    // The cases cover a plain ratio, a translucent colour at a doubled ratio, and a fractional
    // ratio: 16 at 1.5 has to give 24 device pixels a side.
    const Case cases[] = {
        {18, 1.0, QColor(200, 30, 40)},
        {24, 2.0, QColor(10, 90, 220, 97)},
        {16, 1.5, QColor(255, 255, 255)},
    };
    for (const Case &c : cases) {
        for (const IconId id : allIds()) {
            const QString what = QStringLiteral("%1 at %2 x %3").arg(nameOf(id)).arg(c.size).arg(c.ratio);
            SCOPED_TRACE(what.toStdString());
            ASSERT_TRUE(QFileInfo::exists(iconFilePath(id)));
            const QPixmap pixmap = appIconPixmap(id, c.colour, c.size, c.ratio);
            ASSERT_FALSE(pixmap.isNull());
            EXPECT_EQ(pixmap.size(), QSize(qRound(c.size * c.ratio), qRound(c.size * c.ratio)));
            EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
            EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(c.size, c.size));

            const QList<QColor> covered = coveredPixels(pixmap.toImage());
            const int area = pixmap.width() * pixmap.height();
            // For 18 x 18 the area is 324, so more than 16 pixels must be covered; the next check
            // requires at least one to stay clear.
            EXPECT_GT(covered.size(), area / 20) << "hardly anything drawn";
            EXPECT_LT(covered.size(), area) << "the whole square covered";
            // Edges are fainter than the colour, so only the strongest pixel can show that its
            // opacity was reached. For alpha 97 the bound is 97 * 3 / 4 = 72 in integer
            // arithmetic.
            int strongest = 0;
            for (const QColor &pixel : covered) {
                strongest = std::max(strongest, pixel.alpha());
                EXPECT_LE(pixel.alpha(), c.colour.alpha());
                // Faint edge pixels lose precision when unpremultiplied.
                if (pixel.alpha() < 64) continue;
                EXPECT_NEAR(pixel.red(), c.colour.red(), 4);
                EXPECT_NEAR(pixel.green(), c.colour.green(), 4);
                EXPECT_NEAR(pixel.blue(), c.colour.blue(), 4);
            }
            EXPECT_GT(strongest, c.colour.alpha() * 3 / 4);
        }
    }
}

TEST(AppIconTest, EveryFileBelongsToOneIdAndNoTwoIdsLookAlike) {
    QSet<QString> files;
    QList<QImage> images;
    for (const IconId id : allIds()) {
        files << nameOf(id);
        images << appIconPixmap(id, Qt::black, 24, 1.0).toImage();
    }
    // Two ids sharing a file name would make the set smaller than the number of ids.
    EXPECT_EQ(files.size(), kIconIdCount);
    const QStringList embedded = QDir(QStringLiteral(":/assets/images/icons")).entryList({"*.svg"}, QDir::Files);
    // Set equality works in both directions: a file without an id fails, and so does an id whose
    // file is not embedded.
    EXPECT_EQ(QSet<QString>(embedded.begin(), embedded.end()), files);
    for (int i = 0; i < kIconIdCount; ++i)
        for (int j = i + 1; j < kIconIdCount; ++j)
            EXPECT_NE(images[i], images[j])
                << nameOf(IconId(i)).toStdString() << " / " << nameOf(IconId(j)).toStdString();
}

TEST(AppIconTest, TheSameKeyGivesTheSamePixmapAndAnyOtherKeyAnother) {
    const QPixmap first = appIconPixmap(IconId::copy, QColor(20, 40, 60), 18, 1.0);
    // Copies of a QPixmap share their cacheKey() while a new rendering gets another, so equal keys
    // show that the first pixmap was handed out again.
    EXPECT_EQ(appIconPixmap(IconId::copy, QColor(20, 40, 60), 18, 1.0).cacheKey(), first.cacheKey());

    // Each request differs from the first in one part: id, blue by one step, alpha by one step,
    // size, or ratio. A cache key that left out any of these would return the first pixmap here.
    const QPixmap others[] = {
        appIconPixmap(IconId::paste, QColor(20, 40, 60), 18, 1.0),
        appIconPixmap(IconId::copy, QColor(20, 40, 61), 18, 1.0),
        appIconPixmap(IconId::copy, QColor(20, 40, 60, 254), 18, 1.0),
        appIconPixmap(IconId::copy, QColor(20, 40, 60), 19, 1.0),
        appIconPixmap(IconId::copy, QColor(20, 40, 60), 18, 2.0),
    };
    for (const QPixmap &other : others) EXPECT_NE(other.cacheKey(), first.cacheKey());
}

TEST(AppIconTest, AFileThatCannotBeReadIsLoggedOnceAndGivesAnEmptyIcon) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notSvg =
        writeTestFile(folder, QStringLiteral("broken.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=");

    for (const QString &path : {QStringLiteral(":/assets/images/icons/no_such_icon.svg"), notSvg}) {
        SCOPED_TRACE(path.toStdString());
        LogCapture log(QStringLiteral("quillet.icons"));
        EXPECT_TRUE(renderIconFile(path, Qt::black, 24, 1.0).isNull());
        // Colour, size and ratio all differ from the call before, yet no second warning may
        // follow: the report is once per path, not per request.
        EXPECT_TRUE(renderIconFile(path, Qt::red, 18, 2.0).isNull());
        // Has to be an ASSERT, since first() on an empty list is not allowed.
        ASSERT_EQ(log.warnings().size(), 1);
        EXPECT_TRUE(log.warnings().first().contains(path));
    }
}

TEST(AppIconTest, TheIconIsSharpAtEachRatioAndPaintedOnlyInsideItsBox) {
    const QIcon icon = appIcon(IconId::share, Qt::blue, 18);
    ASSERT_FALSE(icon.isNull());
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap pixmap = icon.pixmap(QSize(18, 18), ratio);
        EXPECT_EQ(pixmap.size(), QSize(18, 18) * ratio);
        EXPECT_EQ(pixmap.toImage(), appIconPixmap(IconId::share, Qt::blue, 18, ratio).toImage());
    }

    // The canvas is larger than the box on all sides, so drawing that strays has somewhere to
    // show. The box covers x from 30 to 49 and y from 10 to 29.
    QImage canvas(60, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    const QRect box(30, 10, 20, 20);
    QPainter painter(&canvas);
    paintAppIcon(painter, IconId::add, box, Qt::red);
    painter.end();
    const QImage plain = canvas.convertToFormat(QImage::Format_ARGB32);
    int inside = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (qAlpha(plain.pixel(x, y)) == 0) continue;
            EXPECT_TRUE(box.contains(x, y)) << x << "," << y;
            ++inside;
        }
    }
    // Without this, an icon that painted nothing would pass the loop above; more than 20 of the
    // box's 400 pixels must be touched.
    EXPECT_GT(inside, 20);
}
