/*
 * Stores rows in shared constant chunks, with a parallel table of running end rows that turns a
 * row into a chunk by binary search. Changes never write into a chunk: they build a new one, swap
 * its pointer in and then bring the end table up to date. Pointer equality of chunks therefore
 * means equal rows, which sharedEnds() and the comparison rely on.
 */
#include "ClipItemList.h"

#include <QStringList>

#include <algorithm>

namespace quillet {

ClipItemList::ClipItemList(QList<ClipboardItem> items) { append(std::move(items)); }

qsizetype ClipItemList::chunkOf(qsizetype row) const {
    Q_ASSERT(row >= 0 && row < size());
    // Finds the first end greater than the row. With ends 50, 100 and 103, row 50 gives chunk 1,
    // because an end is already the next chunk's first row.
    return std::upper_bound(m_ends.cbegin(), m_ends.cend(), row) - m_ends.cbegin();
}

const ClipboardItem &ClipItemList::at(qsizetype row) const {
    const qsizetype chunk = chunkOf(row);
    return (*m_chunks[chunk])[row - chunkStart(chunk)];
}

qsizetype ClipItemList::indexOfId(qint64 id) const {
    qsizetype row = 0;
    for (const Chunk &chunk : m_chunks) {
        for (const ClipboardItem &item : *chunk) {
            if (item.id == id) return row;
            ++row;
        }
    }
    return -1;
}

QList<ClipboardItem> ClipItemList::toList() const { return mid(0, size()); }

QList<ClipboardItem> ClipItemList::mid(qsizetype row, qsizetype count) const {
    QList<ClipboardItem> out;
    // The row may be at most size(), since the upper bound must not fall below zero. At size() the
    // count becomes 0 and chunkOf() is not reached.
    count = std::clamp<qsizetype>(count, 0, size() - row);
    out.reserve(count);
    while (count > 0) {
        const qsizetype chunk = chunkOf(row);
        const QList<ClipboardItem> &items = *m_chunks[chunk];
        const qsizetype local = row - chunkStart(chunk);
        // With two chunks of 50, mid(48, 5) takes 2 rows from the first and 3 from the second.
        const qsizetype take = std::min(count, items.size() - local);
        out.append(items.mid(local, take));
        row += take;
        count -= take;
    }
    return out;
}

void ClipItemList::rebuildEnds(qsizetype fromChunk) {
    m_ends.resize(m_chunks.size());
    // Ends before fromChunk must already be right. When the last chunks were removed, fromChunk
    // equals the chunk count and the resize alone drops the old ends.
    qsizetype end = chunkStart(fromChunk);
    for (qsizetype i = fromChunk; i < m_chunks.size(); ++i) m_ends[i] = end += m_chunks[i]->size();
}

void ClipItemList::append(QList<ClipboardItem> page) {
    if (page.isEmpty()) return;
    // Taken before the page is moved from.
    const qsizetype end = size() + page.size();
    m_chunks.append(std::make_shared<const QList<ClipboardItem>>(std::move(page)));
    m_ends.append(end);
}

void ClipItemList::insert(qsizetype row, QList<ClipboardItem> items) {
    Q_ASSERT(row >= 0 && row <= size());
    if (items.isEmpty()) return;
    // chunkOf() accepts listed rows only, so the end, and with it an empty list, is handled here.
    if (row == size()) {
        append(std::move(items));
        return;
    }
    qsizetype chunk = chunkOf(row);
    const qsizetype first = chunk;
    const qsizetype local = row - chunkStart(chunk);
    if (local > 0) {
        // The chunk is split around the new items.
        const QList<ClipboardItem> &split = *m_chunks[chunk];
        // Both halves are made before the chunk is replaced, because `split` refers to the list
        // inside it.
        Chunk before = std::make_shared<const QList<ClipboardItem>>(split.mid(0, local));
        Chunk after = std::make_shared<const QList<ClipboardItem>>(split.mid(local));
        m_chunks[chunk] = std::move(before);
        m_chunks.insert(chunk + 1, std::move(after));
        ++chunk;
    }
    m_chunks.insert(chunk, std::make_shared<const QList<ClipboardItem>>(std::move(items)));
    rebuildEnds(first);
}

void ClipItemList::replace(qsizetype row, const ClipboardItem &item) {
    const qsizetype chunk = chunkOf(row);
    // Writing to this copy detaches it, so other holders keep the old item. The chunk's length is
    // unchanged and the ends stay valid.
    QList<ClipboardItem> items = *m_chunks[chunk];
    items[row - chunkStart(chunk)] = item;
    m_chunks[chunk] = std::make_shared<const QList<ClipboardItem>>(std::move(items));
}

void ClipItemList::remove(qsizetype row, qsizetype count) {
    Q_ASSERT(row >= 0 && count >= 0 && row + count <= size());
    if (count <= 0) return;
    const qsizetype first = chunkOf(row);
    qsizetype chunk = first;
    qsizetype local = row - chunkStart(chunk);
    while (count > 0) {
        const QList<ClipboardItem> &items = *m_chunks[chunk];
        const qsizetype take = std::min(count, items.size() - local);
        // A fully covered chunk is dropped, as no chunk may be empty, and the next one moves into
        // its index. Removing 65 rows from row 40 of chunks 50, 50 and 10 leaves 40 and 5.
        if (take == items.size()) {
            m_chunks.remove(chunk);
        } else {
            QList<ClipboardItem> kept = items;
            kept.remove(local, take);
            m_chunks[chunk] = std::make_shared<const QList<ClipboardItem>>(std::move(kept));
            ++chunk;
        }
        count -= take;
        local = 0;
    }
    rebuildEnds(first);
}

std::pair<qsizetype, qsizetype> ClipItemList::sharedEnds(const ClipItemList &a, const ClipItemList &b) {
    const qsizetype an = a.m_chunks.size();
    const qsizetype bn = b.m_chunks.size();
    qsizetype front = 0;
    while (front < an && front < bn && a.m_chunks[front] == b.m_chunks[front]) ++front;
    // Limited to the chunks the front did not count, so identical lists give all rows to the front
    // and none to the back.
    qsizetype back = 0;
    while (back < an - front && back < bn - front && a.m_chunks[an - 1 - back] == b.m_chunks[bn - 1 - back]) ++back;
    return {a.chunkStart(front), a.size() - a.chunkStart(an - back)};
}

bool operator==(const ClipItemList &a, const ClipItemList &b) {
    if (a.size() != b.size()) return false;
    const auto [front, back] = ClipItemList::sharedEnds(a, b);
    // Sizes are equal here, so the shared rows line up in both lists, and differently chunked
    // lists still compare by item.
    for (qsizetype row = front; row < a.size() - back; ++row)
        if (!(a.at(row) == b.at(row))) return false;
    return true;
}

std::size_t ClipItemList::hashValue() const {
    // The hash of the plain list of the items.
    std::size_t h = 0x7a3b1c;
    for (const ClipboardItem &item : *this) h = hashCombine(h, valueHash(item));
    return h;
}

QString ClipItemList::toString() const {
    QStringList parts;
    for (const ClipboardItem &item : *this) parts << valueText(item);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace quillet
