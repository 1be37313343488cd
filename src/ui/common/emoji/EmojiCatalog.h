#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace quillet {

// One emoji of the picker: its characters and its search keywords, lower case, in English,
// German, French and Spanish.
struct EmojiEntry {
    QString emoji;
    QStringList keywords[4];
};

// The groups of the emoji picker in Unicode's order.
struct EmojiGroup {
    QString name;
    QList<EmojiEntry> entries;
};

// Every fully-qualified emoji of the Unicode emoji list by group, with the CLDR keywords, as
// the build made them from Debian's data.
class EmojiCatalog {
public:
    static constexpr int kLanguageCount = 4;

    // The catalog embedded in the program, read once.
    static const EmojiCatalog &embedded();
    // Reads a table in the build's format; lines it cannot read are skipped.
    static EmojiCatalog parse(const QByteArray &table);

    const QList<EmojiGroup> &groups() const { return m_groups; }
    qsizetype size() const;

    // The emojis that have a keyword starting with every word of `query` (ignoring case),
    // in the keywords of the language `language` ("en", "de", "fr" or "es"; others mean "en")
    // or in English. An empty query finds nothing.
    QStringList search(const QString &query, const QString &language) const;

    static int languageIndex(const QString &language);

private:
    QList<EmojiGroup> m_groups;
};

} // namespace quillet
