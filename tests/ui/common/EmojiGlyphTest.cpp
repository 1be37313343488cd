// Emoji painted from the kept pictures: each size and colour is a picture of its own.

#include "ui/common/emoji/EmojiGlyph.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

using namespace quillet;

namespace {

// The bounding box of the pixels `paint` leaves on a transparent 100 x 100 image, and the
// colour of its most opaque pixel.
struct Painted {
    QRect box;
    QColor strongest;
};
Painted paintedBy(const std::function<void(QPainter &)> &paint) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paint(painter);
    }
    Painted out;
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 0) continue;
            out.box |= QRect(x, y, 1, 1);
            if (c.alpha() > alpha) {
                alpha = c.alpha();
                out.strongest = c;
            }
        }
    return out;
}

QFont sized(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TEST(EmojiGlyph, EachSizeAndColourIsPaintedAsAskedAndCentredInItsBox) {
    const QRect box(0, 0, 100, 100);
    const Painted small = paintedBy([&](QPainter &p) { paintEmoji(p, box, QStringLiteral("W"), sized(10), Qt::red); });
    const Painted large = paintedBy([&](QPainter &p) { paintEmoji(p, box, QStringLiteral("W"), sized(40), Qt::red); });
    const Painted blue = paintedBy([&](QPainter &p) { paintEmoji(p, box, QStringLiteral("W"), sized(40), Qt::blue); });
    ASSERT_FALSE(small.box.isEmpty());
    EXPECT_GT(large.box.height(), 2 * small.box.height()) << "the larger size is not the kept smaller picture";
    EXPECT_GT(large.strongest.red(), 200);
    EXPECT_GT(blue.strongest.blue(), 200) << "another colour is another picture";
    EXPECT_LT(qAbs(large.box.center().x() - 50), 4);
    EXPECT_LT(qAbs(large.box.center().y() - 50), 8);
    EXPECT_TRUE(paintedBy([&](QPainter &p) { paintEmoji(p, box, QString(), sized(40), Qt::red); }).box.isEmpty());
}
