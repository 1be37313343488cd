/*
 * Turns a tree of JSON values into compact UTF-8 text or into Qt's own JSON types. Both
 * conversions visit the variant in each value and recurse through objects and arrays, so their
 * depth follows the nesting of the data. Text output appends to a single byte buffer passed down
 * the tree. Containers are held through shared pointers to const, so copies of a value can share
 * them.
 */
#include "JsonValue.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cmath>

namespace quillet {

// Copies the object once into shared storage; later changes to the caller's object do not reach
// this value.
JsonValue::JsonValue(const JsonObject &o) : m_v(std::make_shared<const JsonObject>(o)) {}
JsonValue::JsonValue(const JsonArray &a) : m_v(std::make_shared<const JsonArray>(a)) {}

JsonArray JsonArray::fromStrings(const QStringList &list) {
    JsonArray a;
    for (const QString &s : list) a.append(s);
    return a;
}

QStringList JsonObject::keys() const {
    QStringList out;
    for (const auto &m : m_members) out << m.first;
    return out;
}

// Wraps the object in a value to reuse the recursive conversion, then takes the object back out.
QJsonObject JsonObject::toQJsonObject() const { return JsonValue(*this).toQJsonValue().toObject(); }

namespace {

void appendString(QByteArray &out, const QString &s) {
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (const char c : utf8) {
        // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would pass
        // the u < 0x20 test below; the unsigned copy lets them through unescaped.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendDouble(QByteArray &out, double d) {
    if (!std::isfinite(d)) {
        out += "null"; // JSON has no NaN or infinity
        return;
    }
    char buf[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, whatever the locale. A whole number gets no decimal point: 1.0 becomes 1.
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, int(res.ptr - buf));
}

} // namespace

// Writes members in the order that members() yields them. The last branch has no type test and
// takes what remains, the array.
void JsonValue::appendTo(QByteArray &out) const {
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, qint64>) {
                out += QByteArray::number(v);
            } else if constexpr (std::is_same_v<T, double>) {
                appendDouble(out, v);
            } else if constexpr (std::is_same_v<T, QString>) {
                appendString(out, v);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const JsonObject>>) {
                out += '{';
                bool first = true;
                for (const auto &[key, value] : v->members()) {
                    // The comma goes before each member but the first, so an empty object comes
                    // out as {} and no comma trails.
                    if (!first) out += ',';
                    first = false;
                    appendString(out, key);
                    out += ':';
                    value.appendTo(out);
                }
                out += '}';
            } else {
                out += '[';
                bool first = true;
                for (const auto &value : v->values()) {
                    if (!first) out += ',';
                    first = false;
                    value.appendTo(out);
                }
                out += ']';
            }
        },
        m_v);
}

QByteArray JsonValue::toJson() const {
    QByteArray out;
    appendTo(out);
    return out;
}

// QJsonObject keeps its keys sorted, so member order is not carried over as it is in toJson. Nulls
// and containers need branches of their own; the remaining types convert directly through
// QJsonValue's constructors.
QJsonValue JsonValue::toQJsonValue() const {
    return std::visit(
        [](const auto &v) -> QJsonValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return QJsonValue(QJsonValue::Null);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const JsonObject>>) {
                QJsonObject o;
                for (const auto &[key, value] : v->members()) o.insert(key, value.toQJsonValue());
                return o;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const JsonArray>>) {
                QJsonArray a;
                for (const auto &value : v->values()) a.append(value.toQJsonValue());
                return a;
            } else {
                return QJsonValue(v);
            }
        },
        m_v);
}

} // namespace quillet
