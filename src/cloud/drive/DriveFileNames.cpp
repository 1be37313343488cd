/*
 * Turns names, extensions and content types from outside into file names that stay within one
 * folder and within a byte limit. downloadFileName puts the parts together: it settles the
 * extension first, then gives the item's own name whatever room is left.
 */
#include "DriveFileNames.h"

#include "model/text/TextUtil.h"

#include <QMimeDatabase>

namespace quillet {

namespace {
// Counts the characters after the dot, hence the + 1 in safeExtension.
constexpr qsizetype kMaxExtensionLength = 16;

qsizetype utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
} // namespace

// Replaces unsafe characters first, then treats dots, then cuts. For example, "../a" becomes
// ".._a" and then "__a". The result can be empty, as for "." or an empty name.
QString safeFileNamePart(const QString &name, qsizetype maxUtf8Bytes) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(name.at(i), name.at(i + 1)) : name.at(i).unicode();
        const QChar::Category category = QChar::category(c);
        // A surrogate here has no partner: it has no UTF-8 form.
        const bool unsafe = c == u'/' || c == u'\\' || category == QChar::Other_Control ||
                            category == QChar::Other_Format || category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate;
        if (unsafe)
            out += QLatin1Char('_');
        else if (pair)
            out.append(name.constData() + i, 2);
        else
            out += name.at(i);
        if (pair) ++i;
    }
    while (out.contains(QLatin1String(".."))) out.replace(QLatin1String(".."), QLatin1String("_"));
    while (out.startsWith(QLatin1Char('.'))) out.remove(0, 1);
    // Whole characters only, so the name stays valid UTF-8.
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < out.size()) {
        const bool pair = out.at(end).isHighSurrogate();
        // Reading end + 1 stays in bounds because the first loop replaced unpaired surrogates, so
        // a high one here has its partner.
        const char32_t c = pair ? QChar::surrogateToUcs4(out.at(end), out.at(end + 1)) : out.at(end).unicode();
        bytes += utf8Length(c);
        // Tested before end moves, so a character that does not fit is left out whole: with 3
        // bytes of room, "abé" is cut to "ab".
        if (bytes > maxUtf8Bytes) break;
        end += pair ? 2 : 1;
    }
    out.truncate(end);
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
    // Drops parameters, so "text/plain; charset=utf-8" is looked up as "text/plain".
    const QString name = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (name.isEmpty()) return std::nullopt;
    const QMimeType type = db.mimeTypeForName(name);
    if (!type.isValid() || type.preferredSuffix().isEmpty()) return std::nullopt;
    // The table's suffix is checked as well: one with an inner dot, such as "tar.gz", gives none.
    return safeExtension(QLatin1Char('.') + type.preferredSuffix());
}

QString downloadFileName(const Opt<QString> &fileName, const Opt<QString> &fileExtension, const QString &contentType) {
    Opt<QString> extension = safeExtension(fileExtension);
    if (!extension) extension = extensionForContentType(contentType);
    // The fresh id keeps two downloads of the same name apart. With a 36-character id and ".txt",
    // 255 - 37 - 4 leaves 214 bytes for the name.
    const QString prefix = newItemId() + QLatin1Char('_');
    const QString suffix = extension.value_or(QString());
    // The store takes names of at most 255 bytes; the prefix and the extension are ASCII.
    const qsizetype room = kMaxStoredNameBytes - prefix.toUtf8().size() - suffix.toUtf8().size();
    return prefix + safeFileNamePart(fileName.value_or(QString()), room) + suffix;
}

} // namespace quillet
