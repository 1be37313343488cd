#include "Value.h"

namespace quillet {

// Doubles print like "0.5", "2.0", "1e+21": the shortest text that reads back to the value,
// with ".0" on whole numbers so they read as floating point.
QString valueText(double v) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (v == std::trunc(v) && std::fabs(v) < 1e21) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        return QString::fromLatin1(buf, int(res.ptr - buf)) + QStringLiteral(".0");
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

} // namespace quillet
