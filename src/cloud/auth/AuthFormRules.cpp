/*
 * Judges an e-mail address by shape and length alone, without looking anything up.
 */
#include "AuthFormRules.h"

#include <QRegularExpression>

namespace quillet {

bool isValidEmailAddress(const QString &email) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
        R"(@(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\.)+[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$)"));
    const QString trimmed = email.trimmed();
    // Counted after trimming, so 254 characters with spaces around them still pass.
    if (trimmed.size() > 254) return false;
    return pattern.match(trimmed).hasMatch();
}

} // namespace quillet
