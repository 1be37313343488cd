/*
 * Turns a tab-separated text table into groups of emojis with keywords, and looks emojis up by
 * typed words. The embedded table is parsed on first use and shared from then on, and a resource
 * that cannot be opened gives an empty catalog. A search picks a keyword column by language code
 * and walks the groups in table order, so hits keep that order.
 */
#include "EmojiCatalog.h"

#include <QFile>

namespace quillet {

const EmojiCatalog &EmojiCatalog::embedded() {
    static const EmojiCatalog catalog = [] {
        QFile file(QStringLiteral(":/emoji/emoji-table.txt"));
        if (!file.open(QIODevice::ReadOnly)) return EmojiCatalog();
        return parse(file.readAll());
    }();
    return catalog;
}

EmojiCatalog EmojiCatalog::parse(const QByteArray &table) {
    EmojiCatalog catalog;
    for (const QByteArray &raw : table.split('\n')) {
        if (raw.isEmpty()) continue;
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1Char('@'))) {
            catalog.m_groups.append({line.mid(1), {}});
            continue;
        }
        if (catalog.m_groups.isEmpty()) continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A row needs the emoji and four keyword columns, five fields in all; a language without
        // keywords still needs its tab.
        if (fields.size() != 1 + kLanguageCount || fields[0].isEmpty()) continue;
        EmojiEntry entry;
        entry.emoji = fields[0];
        for (int i = 0; i < kLanguageCount; ++i)
            entry.keywords[i] = fields[i + 1].split(QLatin1Char('|'), Qt::SkipEmptyParts);
        catalog.m_groups.last().entries.append(std::move(entry));
    }
    return catalog;
}

qsizetype EmojiCatalog::size() const {
    qsizetype n = 0;
    for (const EmojiGroup &g : m_groups) n += g.entries.size();
    return n;
}

int EmojiCatalog::languageIndex(const QString &language) {
    static const QStringList codes = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"),
                                      QStringLiteral("es")};
    // The position in the list is the index into EmojiEntry::keywords, so both must keep one
    // order. "de_AT" is cut to "de" and gives 1.
    const int index = int(codes.indexOf(language.left(2).toLower()));
    return index < 0 ? 0 : index;
}

QStringList EmojiCatalog::search(const QString &query, const QString &language) const {
    const QStringList words = query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList found;
    if (words.isEmpty()) return found;
    const int lang = languageIndex(language);
    const auto matches = [&](const QStringList &keywords) {
        for (const QString &word : words) {
            bool any = false;
            for (const QString &keyword : keywords) {
                // The space makes a match start at a word inside a keyword: "ca" finds "black
                // cat", "at" does not.
                if (keyword.startsWith(word) || keyword.contains(QLatin1Char(' ') + word)) {
                    any = true;
                    break;
                }
            }
            // Different words may match different keywords, but all within one language's list.
            if (!any) return false;
        }
        return true;
    };
    for (const EmojiGroup &group : m_groups)
        for (const EmojiEntry &entry : group.entries)
            if (matches(entry.keywords[lang]) || (lang != 0 && matches(entry.keywords[0]))) found << entry.emoji;
    return found;
}

} // namespace quillet
