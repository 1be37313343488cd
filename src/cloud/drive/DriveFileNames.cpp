#include "DriveFileNames.h"

#include "model/text/TextUtil.h"

#include <QMimeDatabase>

namespace quillet {

namespace {
constexpr qsizetype kMaxNameLength = 96;
constexpr qsizetype kMaxExtensionLength = 16;
} // namespace

QString safeFileNamePart(const QString &name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        const bool unsafe = c == QLatin1Char('/') || c == QLatin1Char('\\') || category == QChar::Other_Control ||
                            category == QChar::Other_Format || category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph;
        out += unsafe ? QChar(QLatin1Char('_')) : c;
    }
    while (out.contains(QLatin1String(".."))) out.replace(QLatin1String(".."), QLatin1String("_"));
    while (out.startsWith(QLatin1Char('.'))) out.remove(0, 1);
    if (out.size() > kMaxNameLength) {
        qsizetype end = kMaxNameLength;
        if (out.at(end - 1).isHighSurrogate()) --end;
        out.truncate(end);
    }
    return out;
}

Opt<QString> safeExtension(const Opt<QString> &extension) {
    if (!extension || extension->size() < 2 || extension->size() > kMaxExtensionLength + 1) return std::nullopt;
    if (!extension->startsWith(QLatin1Char('.'))) return std::nullopt;
    for (qsizetype i = 1; i < extension->size(); ++i) {
        const char16_t c = extension->at(i).unicode();
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!ok) return std::nullopt;
    }
    return extension;
}

Opt<QString> extensionForContentType(const QString &contentType) {
    static const QMimeDatabase db;
    const QString name = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (name.isEmpty()) return std::nullopt;
    const QMimeType type = db.mimeTypeForName(name);
    if (!type.isValid() || type.preferredSuffix().isEmpty()) return std::nullopt;
    return safeExtension(QLatin1Char('.') + type.preferredSuffix());
}

QString downloadFileName(const Opt<QString> &fileName, const Opt<QString> &fileExtension, const QString &contentType) {
    Opt<QString> extension = safeExtension(fileExtension);
    if (!extension) extension = extensionForContentType(contentType);
    return newItemId() + QLatin1Char('_') + safeFileNamePart(fileName.value_or(QString())) +
           extension.value_or(QString());
}

} // namespace quillet
