#pragma once

#include <QStringList>

#include <memory>

namespace quillet {

class LocalCache;

// The emojis chosen last, newest first, at most 28, kept in the local JSON cache so that they
// survive a restart.
class EmojiRecents {
public:
    static constexpr int kLimit = 28;
    static inline const QString cacheKey = QStringLiteral("emoji_picker__recents");

    explicit EmojiRecents(std::shared_ptr<LocalCache> cache);

    QStringList list() const;
    // Puts the emoji first, dropping an earlier place of it and what goes beyond the limit.
    void add(const QString &emoji);

private:
    std::shared_ptr<LocalCache> m_cache;
};

} // namespace quillet
