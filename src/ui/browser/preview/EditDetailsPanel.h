#pragma once

#include "ItemDetails.h"
#include "model/ClipboardItem.h"
#include "ui/common/UnsavedEdits.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillet {

// "Edit Details": the item's title and description in two fields checked while the user
// types (at most 100 and 255 characters), the item's collection, and "Save" and "Cancel".
// "Save" with an invalid field only shows the messages; with valid fields it hands the edit
// to `onSave`. Nothing is saved by this view itself. Every way out of the preview but "Save" and
// "Cancel" asks before it drops what was typed (UnsavedEdits).
class EditDetailsPanel : public QWidget, public UnsavedEdits {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(ItemDetailsEdit edit)> onSave;
        std::function<void()> onCancel;
    };

    EditDetailsPanel(ClipboardItem item, bool compact, Actions actions, QWidget *parent = nullptr);

    // The fields as typed, with the collection kept as the item has it.
    ItemDetailsEdit edit() const;
    // A field or the collection differs from the item as it was shown.
    bool hasUnsavedEdits() const override;
    // Checks both fields and shows their messages; true when both are valid.
    bool validate();
    // Names the item's collection in its row once it was read.
    void showCollection(const QString &emoji, const QString &title);
    // Puts `row` (a chooser) in place of the named collection; what it chooses is told to
    // setCollection.
    void setCollectionRow(QWidget *row);
    // The collection "Save" hands on: none takes the item out of its collection.
    void setCollection(Opt<qint64> collectionId, Opt<qint64> serverCollectionId);

    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLabel *titleError() const { return m_titleError; }
    QLabel *descriptionError() const { return m_descriptionError; }
    QLabel *collectionRow() const { return m_collection; }
    QWidget *collectionChooserRow() const { return m_chooserRow; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void save();

    ClipboardItem m_item;
    Actions m_actions;
    QLineEdit *m_title;
    QPlainTextEdit *m_description;
    QLabel *m_titleError;
    QLabel *m_descriptionError;
    QLabel *m_collection;
    QWidget *m_chooserRow = nullptr;
    Opt<qint64> m_collectionId;
    Opt<qint64> m_serverCollectionId;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

} // namespace quillet
