/*
 * Builds JSON as a tree whose object members stay in the order they were added. A value holds a
 * scalar or a shared pointer to a constant object or array, and those hold values again. Objects
 * and arrays are filled by brace lists or chained calls, and their toJson() wraps them in a
 * JsonValue to get the text.
 */
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace quillet {

class JsonObject;
class JsonArray;

// A JSON value whose objects keep their members in insertion order, for the JSON forms
// whose member order is fixed. Integers are 64-bit and stay exact.
class JsonValue {
public:
    JsonValue() = default; // null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : m_v(b) {}
    JsonValue(int i) : m_v(qint64(i)) {}
    JsonValue(qint64 i) : m_v(i) {}
    JsonValue(double d) : m_v(d) {}
    JsonValue(const QString &s) : m_v(s) {}
    // Without this overload a string literal would become a bool, as that standard conversion
    // beats the one through QString.
    JsonValue(const char *s) : m_v(QString::fromUtf8(s)) {}
    JsonValue(const JsonObject &o);
    JsonValue(const JsonArray &a);
    template <class T> JsonValue(const std::optional<T> &o) {
        // An empty optional leaves the value null, while one holding 0 or false gives that 0 or
        // false.
        if (o) *this = JsonValue(*o);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }

    // Compact JSON text.
    QByteArray toJson() const;
    void appendTo(QByteArray &out) const;
    // The same value as Qt's JSON value (member order is then Qt's).
    QJsonValue toQJsonValue() const;

private:
    // Pointers let the variant name types still incomplete here; copies of a value share the
    // nested object or array.
    std::variant<std::monostate, bool, qint64, double, QString, std::shared_ptr<const JsonObject>,
                 std::shared_ptr<const JsonArray>>
        m_v;
};

class JsonArray {
public:
    JsonArray() = default;
    JsonArray(std::initializer_list<JsonValue> values) : m_values(values) {}
    static JsonArray fromStrings(const QStringList &list);
    JsonArray &append(JsonValue v) {
        m_values.push_back(std::move(v));
        return *this;
    }
    const std::vector<JsonValue> &values() const { return m_values; }
    QByteArray toJson() const { return JsonValue(*this).toJson(); }

private:
    std::vector<JsonValue> m_values;
};

class JsonObject {
public:
    JsonObject() = default;
    JsonObject(std::initializer_list<std::pair<QString, JsonValue>> members) : m_members(members) {}
    // The key is not looked up first: a repeated key adds a second member, and size() counts both.
    JsonObject &insert(const QString &key, JsonValue v) {
        m_members.emplace_back(key, std::move(v));
        return *this;
    }
    const std::vector<std::pair<QString, JsonValue>> &members() const { return m_members; }
    QStringList keys() const;
    int size() const { return int(m_members.size()); }
    QByteArray toJson() const { return JsonValue(*this).toJson(); }
    QJsonObject toQJsonObject() const;

private:
    std::vector<std::pair<QString, JsonValue>> m_members;
};

} // namespace quillet
