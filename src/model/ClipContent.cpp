/*
 * Builds the records that carry one piece of clipboard or drop content, with one factory for each
 * content type. A factory fixes the type at construction and sets just the fields that go with it.
 */
#include "ClipContent.h"

#include "text/TextUtil.h"

namespace quillet {

ClipContent ClipContent::text(const QString &text, Opt<TextCategory> category) {
    ClipContent c(ClipItemType::text);
    c.m_text = text;
    c.m_textCategory = category;
    return c;
}

ClipContent ClipContent::url(const QUrl &url) {
    ClipContent c(ClipItemType::url);
    c.m_url = url;
    return c;
}

ClipContent ClipContent::file(const QString &filePath, const QString &name, qint64 size, const QString &mimeType,
                              Opt<QString> text) {
    ClipContent c(ClipItemType::file);
    c.m_file = filePath;
    c.m_name = name;
    c.m_size = size;
    c.m_mimeType = mimeType;
    c.m_text = text;
    // Taken from the path and not from `name`, so a display name with another suffix does not
    // change it.
    c.m_extension = pathExtension(filePath);
    return c;
}

ClipContent ClipContent::media(const QString &filePath, const QString &name, qint64 size, const QString &mimeType) {
    ClipContent c(ClipItemType::media);
    c.m_file = filePath;
    c.m_name = name;
    c.m_size = size;
    c.m_mimeType = mimeType;
    c.m_extension = pathExtension(filePath);
    return c;
}

} // namespace quillet
