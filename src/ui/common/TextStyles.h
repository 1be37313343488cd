#pragma once

#include <QFont>

// The type scale of the views: the family comes from the given font, size and weight from
// the style. A theme style sheet may still override them.
namespace quillet::textstyle {

QFont headlineSmall(QFont base); // dialog titles, 24 px
QFont titleMedium(QFont base);   // card titles, 16 px medium
QFont bodyLarge(QFont base);     // list titles and large body text, 16 px
QFont bodyMedium(QFont base);    // body text, 14 px
QFont labelLarge(QFont base);    // buttons, 14 px medium

} // namespace quillet::textstyle
