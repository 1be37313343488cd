#pragma once

#include "../ClipboardItem.h"

#include <QList>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

namespace quillet {

// An immutable-by-sharing list of items, as the lists of the states hold them: a table of
// shared chunks of items. A copy costs the table only, and a change (a page appended, an item
// put first, replaced or removed) copies the table and the one chunk it touches; every other
// chunk stays shared with the copies the holder, its listeners and the list model keep. Two
// lists built from each other share their unchanged chunks, which is how `sharedEnds` finds
// what changed without looking at the items.
//
// Equality, hash and text form are those of the plain list of its items.
class ClipItemList {
public:
    ClipItemList() = default;
    ClipItemList(QList<ClipboardItem> items); // NOLINT: a plain list is a list of one chunk
    ClipItemList(std::initializer_list<ClipboardItem> items) : ClipItemList(QList<ClipboardItem>(items)) {}

    qsizetype size() const { return m_ends.isEmpty() ? 0 : m_ends.last(); }
    bool isEmpty() const { return size() == 0; }
    // The item in `row`, which must be in the list.
    const ClipboardItem &at(qsizetype row) const;
    const ClipboardItem &operator[](qsizetype row) const { return at(row); }
    const ClipboardItem &first() const { return at(0); }
    const ClipboardItem &last() const { return at(size() - 1); }
    // The row of the first item with this local id, or -1.
    qsizetype indexOfId(qint64 id) const;
    QList<ClipboardItem> toList() const;
    QList<ClipboardItem> mid(qsizetype row, qsizetype count) const;

    // The page goes last, as a chunk of its own.
    void append(QList<ClipboardItem> page);
    void prepend(const ClipboardItem &item) { insert(0, QList<ClipboardItem>{item}); }
    // The items go before `row` (0 to size()).
    void insert(qsizetype row, QList<ClipboardItem> items);
    void replace(qsizetype row, const ClipboardItem &item);
    void remove(qsizetype row, qsizetype count = 1);

    // How many rows at the start and at the end of `a` and `b` lie in chunks both share, the
    // two never overlapping in either list. The rows between are what changed.
    static std::pair<qsizetype, qsizetype> sharedEnds(const ClipItemList &a, const ClipItemList &b);

    friend bool operator==(const ClipItemList &a, const ClipItemList &b);
    std::size_t hashValue() const;
    QString toString() const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ClipboardItem;
        using difference_type = qsizetype;
        using pointer = const ClipboardItem *;
        using reference = const ClipboardItem &;

        const_iterator() = default;
        reference operator*() const { return (*m_list->m_chunks[m_chunk])[m_row]; }
        pointer operator->() const { return &**this; }
        const_iterator &operator++() {
            if (++m_row == m_list->m_chunks[m_chunk]->size()) {
                ++m_chunk;
                m_row = 0;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) {
            return a.m_chunk == b.m_chunk && a.m_row == b.m_row;
        }

    private:
        friend class ClipItemList;
        const_iterator(const ClipItemList *list, qsizetype chunk) : m_list(list), m_chunk(chunk) {}
        const ClipItemList *m_list = nullptr;
        qsizetype m_chunk = 0;
        qsizetype m_row = 0;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_chunks.size()); }

private:
    using Chunk = std::shared_ptr<const QList<ClipboardItem>>;

    // The chunk holding `row` (which must be in the list).
    qsizetype chunkOf(qsizetype row) const;
    qsizetype chunkStart(qsizetype chunk) const { return chunk == 0 ? 0 : m_ends[chunk - 1]; }
    void rebuildEnds(qsizetype fromChunk);

    // Never an empty chunk; m_ends[i] is the row after the last one of chunk i.
    QList<Chunk> m_chunks;
    QList<qsizetype> m_ends;
};

} // namespace quillet
