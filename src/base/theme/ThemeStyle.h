#pragma once

// A colour scheme as the widgets see it: a QPalette, the app's style sheet and the
// application properties "quillet.color.<role>".

#include "base/theme/ColorScheme.h"

#include <QByteArray>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <QStringView>

class QApplication;

namespace quillet::theme {

// "quillet.color.<role>", e.g. "quillet.color.errorContainer".
QByteArray colorPropertyName(ColorRole role);

// The palette of a scheme: windows and text fields on the surface with onSurface text,
// buttons on surfaceContainer, selection and links in primary, tool tips on the inverse
// surface, muted and placeholder text in onSurfaceVariant. Disabled text is onSurface at
// 38 % opacity, on buttons of onSurface at 12 % over the surface (opaque).
QPalette paletteFor(const ColorScheme &scheme);

// The app's style sheet for a scheme. It styles:
//  - text inputs (QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox and
//    QDoubleSpinBox): outlined, not filled, a 1 px outline-coloured border with 12 px
//    corners; 2 px in primary while focused; errorColor borders with property
//    hasError=true;
//  - QPushButton and QToolButton by the property "buttonStyle": "filled" (primary),
//    "tonal" (secondaryContainer), "outlined", "text" (flat, primary text),
//    "filledError" (error), and for buttons of an icon only "icon" (flat) and "tonalIcon";
//    disabled ones in onSurface at 38 % on onSurface at 12 %; a focused one is ringed (below);
// The rules of a bare widget type (the text inputs, the tab bar's scroll buttons, tool tips)
// reach the program's windows only: not the file dialogs, which look as the desktop draws them
// and take the desktop's palette (applyTheme sees to both). A file dialog must therefore be
// made without a parent of the program's.
//  - QLabel with role="fieldError" in the error colour;
//  - QFrame with "card" = "elevated" | "outlined" | "filled", 12 px corners;
//  - QWidget#navigationRail and #navigationBar (both need Qt::WA_StyledBackground) and
//    their buttons with the property "navDestination"; "selected"=true marks the current
//    one. After changing "selected", re-polish the button (style()->unpolish/polish).
QString styleSheetFor(const ColorScheme &scheme);

// The focused button of a "buttonStyle" in the program's windows is ringed inside its edge, over
// its own fill: a ring along the edge would touch both the fill and the page behind, and no
// colour stands out from both in every scheme (a light filled button on a dark dialog). The
// ring takes the colour of the button's text (primary on the page for the flat ones), which
// the scheme keeps at 3:1 and more from the fill. The ring is a child widget of the button
// named "buttonFocusRing".
inline constexpr qreal kFocusRingWidth = 2;
inline constexpr qreal kFocusRingInset = 2; // fill between the button's edge and the ring
ColorRole focusRingRole(QStringView buttonStyle);
// Where the ring's line runs in a button of `button` size (the pen's middle).
QRectF focusRingRect(QSizeF button);

// Sets the application properties "quillet.color.<role>" (QColor) for every role, then the
// palette, then the style sheet, so views that react to the palette change already find
// the new colours. The first call also starts marking the program's windows for the style
// sheet as they are polished, and keeps the palette it found as the desktop's.
void applyTheme(QApplication &app, const ColorScheme &scheme);

// The palette the desktop gave the program, as the first applyTheme found it (the current
// application palette before that): the file dialogs' palette.
QPalette desktopPalette();

} // namespace quillet::theme
