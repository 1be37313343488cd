#pragma once

// A colour scheme as the widgets see it: a QPalette, the app's style sheet and the
// application properties "quillet.color.<role>".

#include "base/theme/ColorScheme.h"

#include <QByteArray>
#include <QPalette>
#include <QString>

class QApplication;

namespace quillet::theme {

// "quillet.color.<role>", e.g. "quillet.color.errorContainer".
QByteArray colorPropertyName(ColorRole role);

// The palette of a scheme: windows and text fields on the surface with onSurface text,
// buttons on surfaceContainer, selection and links in primary, tool tips on the inverse
// surface, muted and placeholder text in onSurfaceVariant. Disabled text is onSurface at
// 38 % opacity.
QPalette paletteFor(const ColorScheme &scheme);

// The app's style sheet for a scheme. It styles:
//  - text inputs (QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox and
//    QDoubleSpinBox): outlined, not filled, a 1 px outline-coloured border with 12 px
//    corners; 2 px in primary while focused; errorColor borders with property
//    hasError=true;
//  - QPushButton and QToolButton by the property "buttonStyle": "filled" (primary),
//    "tonal" (secondaryContainer), "outlined", "text" (flat, primary text) and
//    "filledError" (error);
//  - QLabel with role="fieldError" in the error colour;
//  - QFrame with "card" = "elevated" | "outlined" | "filled", 12 px corners;
//  - QWidget#navigationRail and #navigationBar (both need Qt::WA_StyledBackground) and
//    their buttons with the property "navDestination"; "selected"=true marks the current
//    one. After changing "selected", re-polish the button (style()->unpolish/polish).
QString styleSheetFor(const ColorScheme &scheme);

// Sets the application properties "quillet.color.<role>" (QColor) for every role, then the
// palette, then the style sheet, so views that react to the palette change already find
// the new colours.
void applyTheme(QApplication &app, const ColorScheme &scheme);

} // namespace quillet::theme
