#pragma once

#include "model/ClipboardItem.h"
#include "model/Field.h"
#include "ui/common/FormRules.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quillet {

class OfflinePersistanceHolder;

inline constexpr int kTitleMaxLength = 100;
inline constexpr int kDescriptionMaxLength = 255;

// The message under a field holding `text`, or an empty text when it is valid. Lengths count
// UTF-16 units, as typed.
QString validateMaxLength(const QString &text, int maxLength);

// What the edit panel holds when "Save" is pressed.
struct ItemDetailsEdit {
    QString title;
    QString description;
    // The chosen collection: (local id, server id); none clears it.
    Opt<qint64> collectionId;
    Opt<qint64> serverCollectionId;

    bool isValid() const;
};

// A title or description as stored: trimmed of spaces and line breaks at both ends, none
// when nothing is left, otherwise sanitised line by line (the line breaks between the lines
// stay, as "\n").
Opt<QString> storedDetailText(const QString &typed);

// The item as it is now with only the edited fields changed (title, description, both
// collection ids); the database id is kept.
ClipboardItem applyItemDetails(const ClipboardItem &current, const ItemDetailsEdit &edit);

// Saves the edit: nothing when a field is invalid. Otherwise the item is read again by `id`
// and the edit is applied to it as it is now, so a copy count raised, a file downloaded or an
// upload finished while the preview was open are kept; when the item is gone nothing is
// saved. The save itself is started without waiting. True when a save was started.
QCoro::Task<bool> saveItemDetails(std::shared_ptr<OfflinePersistanceHolder> holder, qint64 id, ItemDetailsEdit edit);

} // namespace quillet
