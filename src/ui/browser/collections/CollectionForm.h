#pragma once

#include "model/ClipCollection.h"
#include "model/Failure.h"
#include "ui/common/UnsavedEdits.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillet {

class ClipCollectionHolder;

namespace collectionform {
inline constexpr int kTitleLimit = 100;
inline constexpr int kDescriptionLimit = 255;
inline const QString kDefaultEmoji = QStringLiteral("🏆");

// The title's message, in English whatever the app's language, or none when it is valid: it
// is required (not empty; blanks count) and at most 100 characters long.
Opt<QString> validateTitle(const QString &title);

// The collection the form saves: a new one (created and modified now) or a copy of `existing`
// with its id, with the trimmed title, the trimmed description (none when blank) and the
// emoji as given.
ClipCollection collectionFromForm(const Opt<ClipCollection> &existing, const QString &emoji, const QString &title,
                                  const QString &description);
} // namespace collectionform

// The editor's fields: the emoji button (it asks `pickEmoji` for a new one), "Title",
// "Description" (at most 255, with a counter) and "Cancel" and "Save". A field shows its
// message once the user has changed it, and all of them on "Save". Every way out of the editor
// but "Cancel" and "Save" asks before it drops what was changed (UnsavedEdits).
class CollectionForm : public QWidget, public UnsavedEdits {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<ClipCollectionHolder> collections;
        // Answers the chosen emoji, or none when the picker was dismissed.
        std::function<QCoro::Task<Opt<QString>>(QWidget *context)> pickEmoji;
        // Closes the editor.
        std::function<void()> close;
        // Shows a save's failure once the editor has closed.
        std::function<void(const Failure &)> showFailure;
    };

    CollectionForm(Opt<ClipCollection> collection, Services services, QWidget *parent = nullptr);

    QPushButton *emojiButton() const { return m_emojiButton; }
    QLineEdit *titleField() const { return m_title; }
    QLabel *titleMessage() const { return m_titleMessage; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLabel *descriptionCounter() const { return m_counter; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    QString emoji() const { return m_emoji; }
    void setEmoji(const QString &emoji);
    // The emoji, the title or the description differs from what the editor opened with.
    bool hasUnsavedEdits() const override;

    // Validates; when valid, hands the collection to the holder without waiting and closes.
    // False when a field is invalid (nothing is saved).
    bool save();
    QCoro::Task<void> pickCollectionEmoji();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showTitleMessage();
    void colourTitleMessage();
    void showDescriptionLength();

    Opt<ClipCollection> m_collection;
    Services m_services;
    QString m_openedEmoji;
    QString m_emoji;
    QPushButton *m_emojiButton;
    QLineEdit *m_title;
    QLabel *m_titleMessage = nullptr;
    QPlainTextEdit *m_description;
    QLabel *m_counter;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

// The editor with its heading ("Create Collection" or "Edit Collection"): in a compact window
// a page with an app bar, wider a box of 550 x 550 with the heading above the form.
class CreateEditCollectionPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardSize = 550;

    CreateEditCollectionPage(Opt<ClipCollection> collection, CollectionForm::Services services, bool compact,
                             QWidget *parent = nullptr);

    static QString heading(bool editing);
    CollectionForm *form() const { return m_form; }
    QLabel *headingLabel() const { return m_heading; }

private:
    CollectionForm *m_form;
    QLabel *m_heading = nullptr;
};

// Opens the editor for a new collection over the window of `context` without a route: a
// dialog with the wide layout when the window is wider than 576, else the compact page over
// the whole window. Cancel and Save close it.
void showCreateCollectionInline(QWidget *context, CollectionForm::Services services);

} // namespace quillet
