/*
 * Maps entities of one type to stored records and back, and builds queries over them. A put
 * serializes the entity into an object buffer and derives its column values from the same
 * bindings, then hands both to the CollectionStore under one write. Reads go the other way,
 * decoding buffers with the store's slot layout. A Query only gathers conditions, sorts, offset
 * and limit until one of its find, count or delete methods runs it through the database.
 */
#pragma once

#include "CollectionStore.h"
#include "ObjectBuffer.h"
#include "PropertyBinding.h"
#include "StoredCollections.h"
#include "model/Errors.h"
#include "store/StoreLog.h"

#include <QList>

#include <functional>
#include <optional>

namespace quillet {

// Declared only, because ObjectDatabase.h is included further down, between the class definitions
// and the method bodies that need the complete type.
class ObjectDatabase;
template <class E> class Query;

// The typed collection of one entity type in an open database. Reads and writes run inside
// the database's transactions; a write outside one runs in a write transaction of its own.
template <class E> class Collection {
public:
    using Binding = StoredCollection<E>;

    Collection(ObjectDatabase &db, CollectionStore &store) : m_db(db), m_store(store) {}

    // ---- the four generated operations, over this database's slot layout
    qint64 estimateSize(const E &e) const { return quillet::estimateSize(Binding::bindings(), e, layout()); }
    void serialize(const E &e, ObjectWriter &w) const { quillet::serialize(Binding::bindings(), e, w, layout()); }
    E deserialize(qint64 id, QByteArrayView buffer) const {
        ObjectReader r(buffer.data(), int(buffer.size()));
        return quillet::deserialize(Binding::bindings(), id, r, layout());
    }
    PropValue deserializeProp(QByteArrayView buffer, int propertyId) const {
        ObjectReader r(buffer.data(), int(buffer.size()));
        return quillet::deserializeProp(Binding::bindings(), r, propertyId, layout());
    }

    // Stores the entity; a new one gets its id.
    qint64 put(E &e);
    QList<qint64> putAll(QList<E> &entities);
    std::optional<E> get(qint64 id);
    std::optional<QByteArray> getBuffer(qint64 id) { return m_store.get(id); }
    bool remove(qint64 id) { return removeAll({id}) == 1; }
    qint64 removeAll(const QList<qint64> &ids);
    qint64 clear();
    qint64 count() { return query().count(); }

    Query<E> query() { return Query<E>(*this); }

    const SlotLayout &layout() const { return m_store.layout(); }
    CollectionStore &store() { return m_store; }
    ObjectDatabase &database() { return m_db; }

private:
    QList<SqlValue> columnValues(const E &e) const;

    // Both are references, so the database and the store must outlive the collection, and the
    // collection must outlive its queries.
    ObjectDatabase &m_db;
    CollectionStore &m_store;
};

// A query of one collection: conditions joined by AND, then sorts, offset and limit.
template <class E> class Query {
public:
    explicit Query(Collection<E> &c) : m_collection(c) {}

    // Returns this query, not a copy. A chain begun on a temporary from Collection::query() has to
    // run within the same statement or be stored by value.
    Query &where(Condition c) {
        m_conditions << std::move(c);
        return *this;
    }
    Query &sortBy(const QString &property, bool ascending) {
        m_selection.sorts << CollectionStore::Sort{property, ascending};
        return *this;
    }
    // A later call replaces the earlier offset, as with limit(), whereas where() and sortBy() add
    // to what is there.
    Query &offset(qint64 n) {
        m_selection.offset = n;
        return *this;
    }
    Query &limit(qint64 n) {
        m_selection.limit = n;
        return *this;
    }

    QList<E> findAll();
    // findAll, except that a row whose buffer cannot be decoded is left out with one error
    // line naming its id; `rowsRead` (when given) counts the rows read, left out or not.
    QList<E> findAllDecodable(qint64 *rowsRead = nullptr);
    std::optional<E> findFirst() {
        // The limit stays on the query, so a findAll() on the same object afterwards answers one
        // row at most unless limit() is called again.
        limit(1);
        const QList<E> all = findAll();
        return all.isEmpty() ? std::nullopt : std::optional<E>(all.first());
    }
    QList<qint64> findIds();
    qint64 count();
    qint64 deleteAll();

private:
    // Works on a copy, so running a query leaves it unchanged and it can be given more conditions
    // and run again.
    CollectionStore::Selection selection() const {
        CollectionStore::Selection s = m_selection;
        s.where = Condition::allOf(m_conditions);
        return s;
    }

    Collection<E> &m_collection;
    QList<Condition> m_conditions;
    CollectionStore::Selection m_selection;
};

} // namespace quillet

#include "ObjectDatabase.h"

namespace quillet {

template <class E> QList<SqlValue> Collection<E>::columnValues(const E &e) const {
    const auto &schema = m_store.schema();
    const auto &bindings = Binding::bindings();
    QList<SqlValue> out;
    out.reserve(schema.columns.size());
    for (const ColumnDef &c : schema.columns) {
        // The property id is used as an index, so the bindings must stand in the order of the
        // schema's property ids. The values themselves come out in the order of schema.columns,
        // whichever order the bindings have.
        const PropValue v = bindings[std::size_t(schema.propertyId(c.property))].get(e);
        if (auto i = std::get_if<qint64>(&v))
            out << SqlValue(*i);
        else if (auto b = std::get_if<bool>(&v))
            out << SqlValue(qint64(*b ? 1 : 0));
        else if (auto s = std::get_if<QString>(&v))
            out << SqlValue(*s);
        else
            out << SqlValue();
    }
    return out;
}

template <class E> QList<qint64> Collection<E>::putAll(QList<E> &entities) {
    // The whole list shares one write, so its records are stored together.
    return m_db.write([&] {
        // Each object is stored as soon as it is built, so a put of large objects holds one of
        // them at a time besides the entities, not a second copy of them all.
        QList<qint64> ids;
        ids.reserve(entities.size());
        for (const E &e : entities) {
            QByteArray object;
            // The cap of 1 << 30 (1,073,741,824 bytes) bounds the space reserved in advance, not
            // the object: the byte array grows when the writer needs more.
            object.reserve(qsizetype(qMin<qint64>(estimateSize(e), qint64(1) << 30)));
            ObjectWriter w(object, layout().staticSize);
            serialize(e, w);
            ids << m_store.put({CollectionStore::Record{e.id, std::move(object), columnValues(e)}}).first();
        }
        // Ids are assigned after the loop, so an entity that fails to serialize or store leaves
        // the caller's list with its old ids.
        for (qsizetype i = 0; i < entities.size(); ++i) entities[i].id = ids[i];
        return ids;
    });
}

template <class E> qint64 Collection<E>::put(E &e) {
    // putAll() sets the id on the copy in this list, so it has to be carried over to the caller's
    // entity below.
    QList<E> one{e};
    const qint64 id = putAll(one).first();
    e.id = id;
    return id;
}

template <class E> std::optional<E> Collection<E>::get(qint64 id) {
    return m_db.read([&]() -> std::optional<E> {
        const auto buffer = m_store.get(id);
        if (!buffer) return std::nullopt;
        return deserialize(id, *buffer);
    });
}

template <class E> qint64 Collection<E>::removeAll(const QList<qint64> &ids) {
    return m_db.write([&] { return m_store.remove(ids); });
}

template <class E> qint64 Collection<E>::clear() {
    return m_db.write([&] { return m_store.clear(); });
}

template <class E> QList<E> Query<E>::findAll() {
    return m_collection.database().read([&] {
        QList<E> out;
        // Only a guess at the size: a limit of 20 reserves 20 places, a limit of 5000 reserves
        // 1000 and the list grows from there. An error while decoding a row leaves this method and
        // the rows gathered so far are lost.
        if (m_selection.limit) out.reserve(qMin<qint64>(*m_selection.limit, 1000));
        m_collection.store().select(
            selection(), [&](qint64 id, QByteArrayView buffer) { out << m_collection.deserialize(id, buffer); });
        return out;
    });
}

template <class E> QList<E> Query<E>::findAllDecodable(qint64 *rowsRead) {
    return m_collection.database().read([&] {
        QList<E> out;
        if (m_selection.limit) out.reserve(qMin<qint64>(*m_selection.limit, 1000));
        qint64 read = 0;
        m_collection.store().select(selection(), [&](qint64 id, QByteArrayView buffer) {
            // Counted before decoding, so with 20 rows of which one is undecodable the list holds
            // 19 and the count is 20. A caller that pages by offset can then step over the bad
            // row.
            ++read;
            try {
                out << m_collection.deserialize(id, buffer);
            } catch (const FormatError &e) {
                qCCritical(storeLog).noquote() << QStringLiteral("Left out the undecodable row %1 of %2: %3")
                                                      .arg(id)
                                                      .arg(m_collection.store().schema().name, e.message());
            }
        });
        if (rowsRead) *rowsRead = read;
        return out;
    });
}

template <class E> QList<qint64> Query<E>::findIds() {
    // No entity is decoded here, so the ids of rows that findAll() would fail on are found as
    // well.
    return m_collection.database().read([&] { return m_collection.store().selectIds(selection()); });
}

template <class E> qint64 Query<E>::count() {
    // Passes on the conditions alone. With 25 matching rows and limit(10), findAll() answers 10 at
    // most while this answers 25.
    return m_collection.database().read([&] { return m_collection.store().count(selection().where); });
}

template <class E> qint64 Query<E>::deleteAll() {
    // The ids come from the full selection, so unlike count() this respects offset and limit:
    // limit(10) deletes 10 rows at most. Finding them inside the write keeps the search and the
    // removal together.
    return m_collection.database().write([&] { return m_collection.store().remove(findIds()); });
}

} // namespace quillet
