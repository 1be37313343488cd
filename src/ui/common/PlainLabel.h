#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace quillet {

// A label that shows its text as it is, never read as markup: for every text that comes from
// the user, the backend or a translation.
QLabel *plainLabel(const QString &text = {}, QWidget *parent = nullptr);

} // namespace quillet
