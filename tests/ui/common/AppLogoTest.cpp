// The logo is painted whole, at the proportions of its drawing (208 x 344), into its square.

#include "ui/common/AppLogo.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace quillet;

TEST(AppLogo, PaintsTheWholeFigureAtItsProportions) {
    for (const int side : {40, 120}) {
        SCOPED_TRACE(side);
        AppLogo logo(side);
        QImage image(logo.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Without the window background: only what the logo paints.
        logo.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QRect painted;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) painted |= QRect(x, y, 1, 1);
        ASSERT_FALSE(painted.isEmpty());
        // The outline's stroke adds a pixel or two around the figure.
        const double slack = 2.0;
        EXPECT_GE(painted.height(), side * 0.9) << "as high as the box, less the drawing's own margin";
        // Its figure does not reach quite to the drawing's sides; stretched to the box it would.
        EXPECT_LE(painted.width(), side * 208.0 / 344.0 + slack);
        EXPECT_GE(painted.width(), side * 208.0 / 344.0 * 0.8);
        EXPECT_NEAR(painted.center().x(), side / 2.0, slack);
    }
}
