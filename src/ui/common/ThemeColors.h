#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace quillet {

// Colours of the colour scheme that QPalette has no role for. The theme publishes each as a
// QColor in a dynamic property of the application object named "quillet.color.<role>"
// (for example "quillet.color.errorContainer"); without the property a fallback from the
// palette's brightness is used. The theme sets these properties before it sets the palette:
// the views read them again on every palette change.
//
// The colours taken straight from the palette:
//   surface of dialogs and sheets  QPalette::Window
//   text on surfaces               QPalette::WindowText
//   muted text and icons           QPalette::PlaceholderText
//   primary (accents)              QPalette::Highlight
enum class SchemeRole {
    error,
    onError,
    errorContainer,
    onErrorContainer,
    secondaryContainer,
    onSecondaryContainer,
    inverseSurface,
    onInverseSurface,
    inversePrimary,
    surfaceContainerLow,
    surfaceContainerHigh,
    shadow,
};

// The role's name as used in the property name, e.g. "errorContainer".
QString schemeRoleName(SchemeRole role);

// The property name for a role, e.g. "quillet.color.errorContainer".
QByteArray schemeRolePropertyName(SchemeRole role);

// A dark theme: the palette's window colour is dark.
bool isDarkPalette(const QPalette &palette);

// The role's colour: the application's property when it holds a valid colour, otherwise
// the fallback for the palette's brightness.
QColor schemeColor(SchemeRole role, const QPalette &palette);

} // namespace quillet
