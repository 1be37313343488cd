#pragma once

#include "Enums.h"
#include "Field.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace quillet {

// What one clipboard format (or one dropped object) yielded, before it becomes an item.
// A plain value with identity: it is compared, hashed and printed by nobody, and never stored.
class ClipContent {
public:
    static ClipContent text(const QString &text, Opt<TextCategory> category = {});
    static ClipContent url(const QUrl &url);
    // `filePath` is the local file; `extension` is taken from it.
    static ClipContent file(const QString &filePath, const QString &name, qint64 size, const QString &mimeType,
                            Opt<QString> text = {});
    static ClipContent media(const QString &filePath, const QString &name, qint64 size, const QString &mimeType);

    ClipItemType type() const { return m_type; }
    const Opt<QString> &file() const { return m_file; }
    const Opt<QString> &name() const { return m_name; }
    const Opt<QString> &mimeType() const { return m_mimeType; }
    const Opt<QString> &extension() const { return m_extension; }
    qint64 size() const { return m_size; }
    const Opt<QString> &textValue() const { return m_text; }
    const Opt<QUrl> &urlValue() const { return m_url; }
    const Opt<TextCategory> &textCategory() const { return m_textCategory; }

    // The same record: records compare by identity.
    bool isSameRecord(const ClipContent &other) const { return m_identity == other.m_identity; }

private:
    explicit ClipContent(ClipItemType type) : m_type(type), m_identity(std::make_shared<char>()) {}

    ClipItemType m_type;
    Opt<QString> m_file;
    Opt<QString> m_name;
    Opt<QString> m_mimeType;
    Opt<QString> m_extension;
    qint64 m_size = 0;
    Opt<QString> m_text;
    Opt<QUrl> m_url;
    Opt<TextCategory> m_textCategory;
    std::shared_ptr<char> m_identity;
};

} // namespace quillet
