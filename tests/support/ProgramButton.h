#pragma once

// Whether a button is drawn in one of the program's button styles (the style sheet's
// "buttonStyle" rules) rather than as the toolkit's plain button. Needs the theme applied
// (AppliedTheme) and the button in a polished window.

#include "base/theme/ColorScheme.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace quillet::testsupport {

// The button drawn on a transparent picture.
inline QImage drawnButton(QAbstractButton &button) {
    button.ensurePolished();
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    button.render(&image);
    return image;
}

// Expects `button` to be drawn in the program's style: tonal ones on secondaryContainer
// (onSurface at 12 % while disabled), outlined ones in a 1 px outline (onSurface at 12 %
// while disabled), icon buttons flat with the room the style gives them around their icon.
inline void expectProgramButton(QAbstractButton *button, const theme::ColorScheme &scheme, const char *what) {
    SCOPED_TRACE(what);
    ASSERT_NE(button, nullptr);
    const QString style = button->property("buttonStyle").toString();
    ASSERT_FALSE(style.isEmpty()) << "a plain toolkit button";
    const QImage drawn = drawnButton(*button);
    const QColor disabledLayer = [&] {
        QColor c = scheme.color(theme::ColorRole::onSurface);
        c.setAlpha(31); // 12 %
        return c;
    }();
    // Translucent colours come back from the picture rounded by a unit or two.
    const auto expectNear = [&](const QColor &drawnColour, const QColor &expected, const char *part) {
        const int off = std::max(
            {std::abs(drawnColour.red() - expected.red()), std::abs(drawnColour.green() - expected.green()),
             std::abs(drawnColour.blue() - expected.blue()), std::abs(drawnColour.alpha() - expected.alpha())});
        EXPECT_LE(off, 4) << style.toStdString() << " " << part << ": "
                          << drawnColour.name(QColor::HexArgb).toStdString() << " for "
                          << expected.name(QColor::HexArgb).toStdString();
    };
    const QPoint insideTop(button->width() / 2, 4);
    if (style == QLatin1String("tonal") || style == QLatin1String("tonalIcon")) {
        const QColor expected =
            button->isEnabled() ? scheme.color(theme::ColorRole::secondaryContainer) : disabledLayer;
        expectNear(drawn.pixelColor(insideTop), expected, "container");
    } else if (style == QLatin1String("outlined")) {
        // A focused button keeps its outline: its focus ring lies inside it.
        const QColor expected = button->isEnabled() ? scheme.color(theme::ColorRole::outline) : disabledLayer;
        expectNear(drawn.pixelColor(button->width() / 2, 0), expected, "outline");
    } else if (style == QLatin1String("icon")) {
        EXPECT_EQ(drawn.pixelColor(insideTop).alpha(), 0) << "flat";
        // The toolkit's own tool button keeps 3 px around its icon.
        const QSize room = button->sizeHint() - button->iconSize();
        EXPECT_GE(room.width(), 16) << "6 px of room and the ring's 2 px on each side";
        EXPECT_GE(room.height(), 16);
    } else {
        ADD_FAILURE() << "unexpected style " << style.toStdString();
    }
}

} // namespace quillet::testsupport
