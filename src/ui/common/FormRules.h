#pragma once

#include <QString>

namespace quillet {

// The messages of the form rules, one text per rule for every form; English in every
// language, as form validators are.
inline QString requiredFieldMessage() { return QStringLiteral("The field is required"); }
inline QString maxLengthMessage(int maxLength) {
    return QStringLiteral("The field must be at most %1 characters long").arg(maxLength);
}

} // namespace quillet
