#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace quillet {

enum class PropertyType : int { Long = 0, DateTime = 1, Bool = 2, String = 3, StringList = 4 };

// The width of a property's slot in the static area of an object buffer.
constexpr int slotWidth(PropertyType t) {
    switch (t) {
    case PropertyType::Long:
    case PropertyType::DateTime:
        return 8;
    case PropertyType::Bool:
        return 1;
    case PropertyType::String:
    case PropertyType::StringList:
        return 3;
    }
    return 0;
}

struct PropertyDef {
    QString name;
    PropertyType type;
};

struct IndexDef {
    QString name;
    qint64 id;
    QString property;
};

// A plain table column kept beside the object buffer, for filtering and sorting.
struct ColumnDef {
    QString property;     // the property whose value the column holds
    bool sortKey = false; // also indexed together with the id, for stable paging
};

// One collection of the object database. Property ids are positions in `properties`,
// which are sorted by name.
struct CollectionSchema {
    QString name;
    qint64 id;
    QList<PropertyDef> properties;
    QList<IndexDef> indexes;
    QList<ColumnDef> columns;
    // The column of the soft-delete mark, when lists usually show only live objects: each
    // sort key gets a second index behind it, so a sorted page of live objects is a range
    // of one index.
    QString softDeleteColumn = {};
    // The string properties a word search looks in. Their case-folded texts are kept in a
    // trigram index beside the table, written by every put, so a search reads the index and
    // not every object.
    QStringList searchTexts = {};

    int propertyId(const QString &property) const {
        for (int i = 0; i < properties.size(); ++i)
            if (properties[i].name == property) return i;
        return -1;
    }
};

// Where each property's slot lies in this database's buffers: one position per property
// id, and the static size S (header plus static area) of a buffer written now.
struct SlotLayout {
    QList<int> positions;
    int staticSize = 2;

    // Slots in ascending property id from byte 2, each as wide as its type.
    static SlotLayout ascending(const CollectionSchema &schema) {
        SlotLayout layout;
        int pos = 2;
        for (const PropertyDef &p : schema.properties) {
            layout.positions << pos;
            pos += slotWidth(p.type);
        }
        layout.staticSize = pos;
        return layout;
    }
};

} // namespace quillet
