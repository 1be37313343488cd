#include "EmojiRecents.h"

#include "store/cache/LocalCache.h"

#include <QJsonArray>

namespace quillet {

EmojiRecents::EmojiRecents(std::shared_ptr<LocalCache> cache) : m_cache(std::move(cache)) {}

QStringList EmojiRecents::list() const {
    QStringList out;
    if (!m_cache) return out;
    // A value of another shape (an older or damaged cache) counts as no recents.
    for (const QJsonValue &v : m_cache->value(cacheKey).toArray())
        if (v.isString() && !v.toString().isEmpty() && out.size() < kLimit) out << v.toString();
    return out;
}

void EmojiRecents::add(const QString &emoji) {
    if (!m_cache || emoji.isEmpty()) return;
    QStringList next = list();
    next.removeAll(emoji);
    next.prepend(emoji);
    while (next.size() > kLimit) next.removeLast();
    m_cache->setValue(cacheKey, QJsonArray::fromStringList(next));
}

} // namespace quillet
