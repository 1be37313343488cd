#include "ItemDetails.h"

#include "clipboard/OfflinePersistanceHolder.h"
#include "model/text/TextUtil.h"
#include "ui/common/FormRules.h"

#include <QRegularExpression>

namespace quillet {

QString validateMaxLength(const QString &text, int maxLength) {
    return text.size() > maxLength ? maxLengthMessage(maxLength) : QString();
}

bool ItemDetailsEdit::isValid() const {
    return validateMaxLength(title, kTitleMaxLength).isEmpty() &&
           validateMaxLength(description, kDescriptionMaxLength).isEmpty();
}

Opt<QString> storedDetailText(const QString &typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // Each line on its own: the sanitiser takes out line breaks too, which would glue the
    // last word of a line to the first of the next.
    QStringList lines = trimmed.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (QString &line : lines) line = sanitizeClipText(line);
    const QString sanitized = lines.join(QLatin1Char('\n')).trimmed();
    if (sanitized.isEmpty()) return std::nullopt;
    return sanitized;
}

ClipboardItem applyItemDetails(const ClipboardItem &current, const ItemDetailsEdit &edit) {
    ClipboardItem edited = current.copyWith({
        .title = storedDetailText(edit.title),
        .description = storedDetailText(edit.description),
        .serverCollectionId = edit.serverCollectionId,
        .collectionId = edit.collectionId,
    });
    edited.id = current.id;
    return edited;
}

QCoro::Task<bool> saveItemDetails(std::shared_ptr<OfflinePersistanceHolder> holder, qint64 id, ItemDetailsEdit edit) {
    if (!holder || !edit.isValid()) co_return false;
    const Opt<ClipboardItem> current = co_await holder->getItemById(id);
    if (!current) co_return false;
    // Not awaited: the home list and the cloud copy follow the holder's states.
    holder->saveItem(applyItemDetails(*current, edit));
    co_return true;
}

} // namespace quillet
