#pragma once

// The one table per collection that ties each stored property to its entity field: it
// drives the size estimate, the serializer, the object reader, the per-property reader
// and the plain columns beside the buffer.

#include "CollectionSchema.h"
#include "DatabaseError.h"
#include "ObjectBuffer.h"
#include "model/DatabaseId.h"
#include "model/DateTime.h"
#include "model/Enums.h"

#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

namespace quillet {

// A property's value as stored: null, a long (dates as UTC microseconds), a bool, a
// string (enums as their value name) or a string list.
using PropValue = std::variant<std::monostate, qint64, bool, QString, QStringList>;

template <class E> struct PropertyBinding {
    QString name;
    PropertyType type;
    std::function<PropValue(const E &)> get;
    // Sets the field from a read value; null for derived properties that are never read back.
    std::function<void(E &, const PropValue &)> set;
    // What a missing (older, shorter buffer) or null property reads as.
    PropValue missing;
};

namespace binding {

inline DateTime fixedDefaultDate() { return DateTime::fromMicrosecondsSinceEpoch(0, false); }

template <class E> PropertyBinding<E> optLong(const char *name, Opt<qint64> E::*m) {
    return {QString::fromLatin1(name),
            PropertyType::Long,
            [m](const E &e) -> PropValue { return (e.*m) ? PropValue(*(e.*m)) : PropValue(); },
            [m](E &e, const PropValue &v) {
                if (auto p = std::get_if<qint64>(&v))
                    e.*m = *p;
                else
                    e.*m = std::nullopt;
            },
            {}};
}

template <class E> PropertyBinding<E> reqLong(const char *name, qint64 E::*m, qint64 missing) {
    return {QString::fromLatin1(name), PropertyType::Long, [m](const E &e) -> PropValue { return e.*m; },
            [m, missing](E &e, const PropValue &v) {
                auto p = std::get_if<qint64>(&v);
                e.*m = p ? *p : missing;
            },
            missing};
}

template <class E> PropertyBinding<E> optDate(const char *name, Opt<DateTime> E::*m) {
    return {QString::fromLatin1(name),
            PropertyType::DateTime,
            [m](const E &e) -> PropValue { return (e.*m) ? PropValue((e.*m)->microsecondsSinceEpoch()) : PropValue(); },
            [m](E &e, const PropValue &v) {
                if (auto p = std::get_if<qint64>(&v))
                    e.*m = DateTime::fromMicrosecondsSinceEpoch(*p, false);
                else
                    e.*m = std::nullopt;
            },
            {}};
}

template <class E> PropertyBinding<E> reqDate(const char *name, DateTime E::*m) {
    return {QString::fromLatin1(name), PropertyType::DateTime,
            [m](const E &e) -> PropValue { return (e.*m).microsecondsSinceEpoch(); },
            [m](E &e, const PropValue &v) {
                auto p = std::get_if<qint64>(&v);
                e.*m = p ? DateTime::fromMicrosecondsSinceEpoch(*p, false) : fixedDefaultDate();
            },
            qint64(0)}; // the fixed default date
}

template <class E> PropertyBinding<E> boolean(const char *name, bool E::*m, bool missing = false) {
    return {QString::fromLatin1(name), PropertyType::Bool, [m](const E &e) -> PropValue { return e.*m; },
            [m, missing](E &e, const PropValue &v) {
                auto p = std::get_if<bool>(&v);
                e.*m = p ? *p : missing;
            },
            missing};
}

template <class E> PropertyBinding<E> optString(const char *name, Opt<QString> E::*m) {
    return {QString::fromLatin1(name),
            PropertyType::String,
            [m](const E &e) -> PropValue { return (e.*m) ? PropValue(*(e.*m)) : PropValue(); },
            [m](E &e, const PropValue &v) {
                if (auto p = std::get_if<QString>(&v))
                    e.*m = *p;
                else
                    e.*m = std::nullopt;
            },
            {}};
}

template <class E> PropertyBinding<E> reqString(const char *name, QString E::*m, const QString &missing = {}) {
    return {QString::fromLatin1(name), PropertyType::String, [m](const E &e) -> PropValue { return e.*m; },
            [m, missing](E &e, const PropValue &v) {
                auto p = std::get_if<QString>(&v);
                e.*m = p ? *p : missing;
            },
            missing};
}

// An enum stored as its value name; a missing or unknown name reads as `missing`.
template <class E, DescribedEnum En> PropertyBinding<E> reqEnum(const char *name, En E::*m, En missing) {
    return {QString::fromLatin1(name), PropertyType::String, [m](const E &e) -> PropValue { return enumName(e.*m); },
            [m, missing](E &e, const PropValue &v) {
                auto p = std::get_if<QString>(&v);
                e.*m = p ? enumFromName<En>(*p).value_or(missing) : missing;
            },
            enumName(missing)};
}

// An optional enum; a missing or unknown name reads as none.
template <class E, DescribedEnum En> PropertyBinding<E> optEnum(const char *name, Opt<En> E::*m) {
    return {QString::fromLatin1(name),
            PropertyType::String,
            [m](const E &e) -> PropValue { return (e.*m) ? PropValue(enumName(*(e.*m))) : PropValue(); },
            [m](E &e, const PropValue &v) {
                auto p = std::get_if<QString>(&v);
                e.*m = p ? enumFromName<En>(*p) : std::nullopt;
            },
            {}};
}

// Written from the id at the moment of writing; the entity derives it, so it is never read back.
template <class E> PropertyBinding<E> isPersisted() {
    return {QStringLiteral("isPersisted"), PropertyType::Bool,
            [](const E &e) -> PropValue { return e.id != kAutoIncrementId; }, nullptr, false};
}

// A derived word list, stored for word search and never read back into the entity.
template <class E> PropertyBinding<E> words(const char *name, QStringList (E::*fn)() const) {
    return {QString::fromLatin1(name), PropertyType::StringList, [fn](const E &e) -> PropValue { return (e.*fn)(); },
            nullptr, QStringList()};
}

} // namespace binding

// The schema's property list, in property-id order, from a binding table.
template <class E> QList<PropertyDef> propertiesOf(const std::vector<PropertyBinding<E>> &bindings) {
    QList<PropertyDef> out;
    for (const auto &b : bindings) out << PropertyDef{b.name, b.type};
    return out;
}

// ---- the four operations over a binding table ---------------------------------------------

template <class E>
qint64 estimateSize(const std::vector<PropertyBinding<E>> &bindings, const E &e, const SlotLayout &layout) {
    qint64 size = layout.staticSize;
    for (const auto &b : bindings) {
        if (b.type == PropertyType::String) {
            const PropValue v = b.get(e);
            if (auto s = std::get_if<QString>(&v)) size += objectbuffer::estimateString(*s);
        } else if (b.type == PropertyType::StringList) {
            const PropValue v = b.get(e);
            if (auto l = std::get_if<QStringList>(&v)) size += objectbuffer::estimateStringList(*l);
        }
    }
    return size;
}

template <class E>
void serialize(const std::vector<PropertyBinding<E>> &bindings, const E &e, ObjectWriter &w, const SlotLayout &layout) {
    for (std::size_t id = 0; id < bindings.size(); ++id) {
        const auto &b = bindings[id];
        const int slot = layout.positions[int(id)];
        const PropValue v = b.get(e);
        switch (b.type) {
        case PropertyType::Long:
        case PropertyType::DateTime:
            w.writeLong(slot, std::holds_alternative<qint64>(v) ? std::optional(std::get<qint64>(v)) : std::nullopt);
            break;
        case PropertyType::Bool:
            w.writeBool(slot, std::holds_alternative<bool>(v) && std::get<bool>(v));
            break;
        case PropertyType::String:
            w.writeString(slot,
                          std::holds_alternative<QString>(v) ? std::optional(std::get<QString>(v)) : std::nullopt);
            break;
        case PropertyType::StringList:
            w.writeStringList(slot, std::holds_alternative<QStringList>(v) ? std::optional(std::get<QStringList>(v))
                                                                           : std::nullopt);
            break;
        }
    }
}

// One slot as stored; null when missing from the buffer or holding the null marker.
inline PropValue readSlot(const ObjectReader &r, PropertyType type, int slot) {
    switch (type) {
    case PropertyType::Long:
    case PropertyType::DateTime:
        if (auto v = r.readLong(slot)) return *v;
        return {};
    case PropertyType::Bool:
        if (auto v = r.readBool(slot)) return *v;
        return {};
    case PropertyType::String:
        if (auto v = r.readString(slot)) return *v;
        return {};
    case PropertyType::StringList:
        if (auto v = r.readStringList(slot)) return *v;
        return {};
    }
    return {};
}

template <class E>
E deserialize(const std::vector<PropertyBinding<E>> &bindings, qint64 id, const ObjectReader &r,
              const SlotLayout &layout) {
    E e;
    for (std::size_t pid = 0; pid < bindings.size(); ++pid) {
        const auto &b = bindings[pid];
        if (b.set) b.set(e, readSlot(r, b.type, layout.positions[int(pid)]));
    }
    e.id = id;
    return e;
}

// One property by id, with the reader's defaults.
template <class E>
PropValue deserializeProp(const std::vector<PropertyBinding<E>> &bindings, const ObjectReader &r, int propertyId,
                          const SlotLayout &layout) {
    if (propertyId < 0 || propertyId >= int(bindings.size()))
        throw DatabaseError(QStringLiteral("Unknown property with id %1").arg(propertyId));
    const auto &b = bindings[std::size_t(propertyId)];
    PropValue v = readSlot(r, b.type, layout.positions[propertyId]);
    if (std::holds_alternative<std::monostate>(v)) return b.missing;
    if (b.set) {
        // Through the field and back, so an enum name that is not a value reads as the
        // full reader reads it.
        E probe;
        b.set(probe, v);
        return b.get(probe);
    }
    return v;
}

} // namespace quillet
