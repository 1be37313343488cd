#pragma once

#include "base/theme/ColorRole.h"

#include <QColor>
#include <QPalette>
#include <QString>

namespace quillet {

// Every colour a view draws with comes from the current colour scheme, asked for by its role.
// The theme publishes each role as a QColor in a dynamic property of the application object
// named "quillet.color.<role>" (for example "quillet.color.errorContainer"); it sets these
// properties before it sets the palette, so a view that reads them again on every palette
// change follows every change of theme. Without a published theme (tests of a single view)
// the roles come from the scheme of the default seed colour, light or dark by the palette's
// brightness.
//
// The palette carries the same scheme for the widgets Qt draws itself:
//   surface of dialogs and sheets  QPalette::Window
//   text on surfaces               QPalette::WindowText
//   muted text and icons           QPalette::PlaceholderText
//   primary (accents)              QPalette::Highlight
using theme::ColorRole;
using SchemeRole = theme::ColorRole;

// The role's name as used in the property name, e.g. "errorContainer".
QString schemeRoleName(ColorRole role);

// The property name for a role, e.g. "quillet.color.errorContainer".
QByteArray schemeRolePropertyName(ColorRole role);

// A dark theme: the palette's window colour is dark.
bool isDarkPalette(const QPalette &palette);

// The role's colour in the current scheme: the application's property when it holds a valid
// colour, otherwise the role in the default scheme of the palette's brightness.
QColor schemeColor(ColorRole role, const QPalette &palette);

} // namespace quillet
