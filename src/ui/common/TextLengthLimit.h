#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace quillet {

// How many UTF-16 units from the start of `inserted` fit into `room` units: never more than
// `room`, and never ending between the two halves of a surrogate pair.
qsizetype fittingInsertion(QStringView inserted, qsizetype room);

// Holds `field` to at most `limit` UTF-16 units as the user types, pastes or drops: of what is
// inserted only the start that fits stays where it was inserted (none of an emoji that does not
// fit whole), the text around it is left as it was, and the cursor stays after what was kept.
// A text that is longer already when the limit is set is kept until the user shortens it.
// The limit lives as long as the field.
void limitTextLength(QPlainTextEdit *field, int limit);

} // namespace quillet
