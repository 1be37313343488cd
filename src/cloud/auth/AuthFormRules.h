#pragma once

#include <QString>

namespace quillet {

// The checks that the account forms make before anything is sent to the backend. Their
// messages belong to each form.

inline constexpr int kMinPasswordLength = 6;

// An address of the form local@domain: a local part of the characters an address may hold
// without quoting, no dot at its ends or twice in a row; a domain of at least two labels of
// letters, digits and inner hyphens. Spaces around the address do not count.
bool isValidEmailAddress(const QString &email);

// At least kMinPasswordLength characters (UTF-16 units, as typed).
inline bool isLongEnoughPassword(const QString &password) { return password.size() >= kMinPasswordLength; }

} // namespace quillet
