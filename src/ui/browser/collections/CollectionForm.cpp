/*
 * Edits or creates a collection, as a form that can stand in a page or a dialog. The form keeps
 * the collection as it was opened, so that it can tell unsaved edits and build the saved value
 * from it. save() validates the title, hands the result to the collection holder without waiting
 * and closes the editor through the `close` service. CreateEditCollectionPage puts a heading or an
 * app bar above the form, and showCreateCollectionInline() opens that page as a dialog with its
 * own `close`.
 */
#include "CollectionForm.h"

#include "ClipCollectionHolder.h"
#include "base/layout/CompactLayout.h"
#include "ui/common/DialogFrame.h"
#include "ui/common/DialogHost.h"
#include "ui/common/FormRules.h"
#include "ui/common/PageAppBar.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/TextLengthLimit.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"
#include "ui/common/emoji/EmojiGlyph.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

namespace collectionform {

// Answers the message to show, or none when the title is valid.
Opt<QString> validateTitle(const QString &title) {
    // The form-validation texts stay English in every language.
    if (title.isEmpty()) return requiredFieldMessage();
    // size() counts UTF-16 units: a title of exactly kTitleLimit units passes, and an emoji such
    // as 😀 takes up two of them.
    if (title.size() > kTitleLimit) return maxLengthMessage(kTitleLimit);
    return std::nullopt;
}

ClipCollection collectionFromForm(const Opt<ClipCollection> &existing, const QString &emoji, const QString &title,
                                  const QString &description) {
    const QString trimmedDescription = description.trimmed();
    // A description of nothing but whitespace is stored as none, not as an empty text; " a "
    // becomes "a".
    const Opt<QString> shownDescription =
        trimmedDescription.isEmpty() ? Opt<QString>() : Opt<QString>(trimmedDescription);
    if (!existing) {
        ClipCollection created;
        created.title = title.trimmed();
        created.description = shownDescription;
        created.emoji = emoji;
        created.created = DateTime::now();
        // Copied rather than read from the clock again, so that a new collection has two equal
        // times.
        created.modified = created.created;
        return created;
    }
    // Starting from a copy keeps what the form doesn't edit, such as the id and the creation time.
    ClipCollection edited = *existing;
    edited.title = title.trimmed();
    edited.description = shownDescription;
    edited.emoji = emoji;
    return edited;
}

} // namespace collectionform

CollectionForm::CollectionForm(Opt<ClipCollection> collection, Services services, QWidget *parent)
    : QWidget(parent), m_collection(std::move(collection)), m_services(std::move(services)) {
    setObjectName(QStringLiteral("CollectionForm"));
    // The default emoji counts as the opened one when the collection has none, so
    // hasUnsavedEdits() stays false until the user picks another.
    m_openedEmoji =
        m_collection && !m_collection->emoji.isEmpty() ? m_collection->emoji : collectionform::kDefaultEmoji;
    m_emoji = m_openedEmoji;

    m_emojiButton = new QPushButton;
    m_emojiButton->setObjectName(QStringLiteral("collectionEmojiButton"));
    m_emojiButton->setFixedSize(100, 100);
    QFont emojiFont = font();
    emojiFont.setPixelSize(55);
    emojiFont = withColourEmoji(emojiFont, EmojiFirst::yes);
    m_emojiButton->setFont(emojiFont);
    m_emojiButton->setText(m_emoji);
    connect(m_emojiButton, &QPushButton::clicked, this, [this] { pickCollectionEmoji(); });

    m_title = new QLineEdit(m_collection ? m_collection->title : QString());
    m_title->setObjectName(QStringLiteral("collectionTitleField"));
    m_title->setPlaceholderText(tr("Title"));
    m_title->setAccessibleName(tr("Title"));
    m_titleMessage = plainLabel();
    m_titleMessage->setVisible(false);
    colourTitleMessage();
    // textEdited comes from the user's typing and not from setText(), so an empty new form doesn't
    // open with an error under the title.
    connect(m_title, &QLineEdit::textEdited, this, [this] { showTitleMessage(); });
    // Enter in the title saves, as "Save" would.
    connect(m_title, &QLineEdit::returnPressed, this, [this] { save(); });

    m_description = new QPlainTextEdit(m_collection ? m_collection->description.value_or(QString()) : QString());
    m_description->setObjectName(QStringLiteral("collectionDescriptionField"));
    m_description->setPlaceholderText(tr("Description"));
    m_description->setAccessibleName(tr("Description"));
    // A description has no use for tab characters: Tab moves on to the buttons.
    m_description->setTabChangesFocus(true);
    const int line = m_description->fontMetrics().lineSpacing();
    // The field grows from two to six lines plus 16 pixels: with a line spacing of 20 that is 56
    // to 136.
    m_description->setMinimumHeight(2 * line + 16);
    m_description->setMaximumHeight(6 * line + 16);
    m_counter = new QLabel;
    m_counter->setAlignment(Qt::AlignRight);
    limitTextLength(m_description, collectionform::kDescriptionLimit);
    connect(m_description, &QPlainTextEdit::textChanged, this, &CollectionForm::showDescriptionLength);
    // The opening text was set before the connection above, so the counter needs this first call.
    showDescriptionLength();

    m_cancel = new QPushButton(tr("Cancel"));
    m_cancel->setObjectName(QStringLiteral("collectionCancelButton"));
    m_cancel->setProperty("buttonStyle", "text");
    m_save = new QPushButton(tr("Save"));
    m_save->setObjectName(QStringLiteral("collectionSaveButton"));
    m_save->setProperty("buttonStyle", "filled");
    // Enter or Space on the focused button presses it.
    m_cancel->setAutoDefault(true);
    m_save->setAutoDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_services.close) m_services.close();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addWidget(m_emojiButton, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(m_title);
    column->addWidget(m_titleMessage);
    column->addSpacing(12);
    column->addWidget(m_description);
    column->addWidget(m_counter);
    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
}

void CollectionForm::setEmoji(const QString &emoji) {
    m_emoji = emoji;
    m_emojiButton->setText(emoji);
}

// Compares with the opened values, so an edit typed and then undone doesn't count. The text is
// compared untrimmed: an added trailing space counts, although saving would drop it.
bool CollectionForm::hasUnsavedEdits() const {
    const QString openedTitle = m_collection ? m_collection->title : QString();
    const QString openedDescription = m_collection ? m_collection->description.value_or(QString()) : QString();
    return m_emoji != m_openedEmoji || m_title->text() != openedTitle ||
           m_description->toPlainText() != openedDescription;
}

void CollectionForm::showTitleMessage() {
    const Opt<QString> message = collectionform::validateTitle(m_title->text());
    m_titleMessage->setText(message.value_or(QString()));
    m_titleMessage->setVisible(message.has_value());
}

// The colour is worked out from the form's palette at this moment and stays fixed in the label, so
// changeEvent() calls this again when the palette changes.
void CollectionForm::colourTitleMessage() {
    QPalette errorPalette = m_titleMessage->palette();
    errorPalette.setColor(QPalette::WindowText, schemeColor(ColorRole::error, palette()));
    m_titleMessage->setPalette(errorPalette);
}

void CollectionForm::changeEvent(QEvent *event) {
    // The event can arrive before the label exists, hence the check. The label's own palette is
    // what gets changed, so this doesn't trigger itself.
    if (event->type() == QEvent::PaletteChange && m_titleMessage) colourTitleMessage();
    QWidget::changeEvent(event);
}

void CollectionForm::showDescriptionLength() {
    m_counter->setText(
        QStringLiteral("%1/%2").arg(m_description->toPlainText().size()).arg(collectionform::kDescriptionLimit));
}

// True means that the save was started and the editor told to close, not that the backend accepted
// it. False leaves the editor open with the title's message showing, also for a title never
// touched.
bool CollectionForm::save() {
    showTitleMessage();
    if (collectionform::validateTitle(m_title->text())) return false;
    const ClipCollection collection =
        collectionform::collectionFromForm(m_collection, m_emoji, m_title->text(), m_description->toPlainText());
    // Closing may destroy the form while the save is still running, so the coroutine works on
    // copies and not on members. They go in as parameters, which live in the coroutine's frame;
    // captures would die with the temporary lambda.
    auto holder = m_services.collections;
    auto showFailure = m_services.showFailure;
    // The backend may take its time: the editor closes at once, and a failure is told after.
    [](std::shared_ptr<ClipCollectionHolder> holder, ClipCollection collection,
       std::function<void(const Failure &)> showFailure) -> QCoro::Task<void> {
        const Opt<Failure> failure = co_await holder->saveCollection(std::move(collection));
        if (failure && showFailure) showFailure(*failure);
    }(holder, collection, showFailure);
    // Comes last because the form may be gone afterwards; no member is used after it.
    if (m_services.close) m_services.close();
    return true;
}

QCoro::Task<void> CollectionForm::pickCollectionEmoji() {
    if (!m_services.pickEmoji) co_return;
    // The form can be closed while the picker is open, so it is checked again after the await. A
    // dismissed picker or an empty choice keeps the current emoji.
    QPointer<CollectionForm> self(this);
    const Opt<QString> chosen = co_await m_services.pickEmoji(this);
    if (self && chosen && !chosen->isEmpty()) self->setEmoji(*chosen);
}

QString CreateEditCollectionPage::heading(bool editing) {
    return editing ? tr("Edit Collection") : tr("Create Collection");
}

CreateEditCollectionPage::CreateEditCollectionPage(Opt<ClipCollection> collection, CollectionForm::Services services,
                                                   bool compact, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CreateEditCollectionPage"));
    const QString text = heading(collection.has_value());
    // Copied before `services` is moved into the form, since the back arrow needs it too. The
    // heading is likewise worked out before `collection` is moved.
    auto close = services.close;
    m_form = new CollectionForm(std::move(collection), std::move(services));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (compact) {
        // The back arrow is a way out like Escape: it asks before it drops an edit.
        QPointer<CollectionForm> form(m_form);
        column->addWidget(new PageAppBar(text, [form, close] { leaveDiscardingEdits(form, close); }));
    } else {
        setFixedSize(kCardSize, kCardSize);
        column->addSpacing(16);
        m_heading = plainLabel(text);
        m_heading->setFont(textstyle::headlineSmall(font()));
        m_heading->setContentsMargins(16, 0, 16, 0);
        column->addWidget(m_heading);
    }
    column->addWidget(m_form, 1);
}

void showCreateCollectionInline(QWidget *context, CollectionForm::Services services) {
    DialogHost *host = DialogHost::forWindow(context);
    if (!host) return;
    const bool compact = isCompactWidth(context->window()->width());
    auto *frame = new DialogFrame;
    QPointer<QWidget> guard(frame);
    // Replaces any `close` the caller set, and must be set before the page takes the services. The
    // guard makes a call after the dialog is gone do nothing.
    services.close = [guard] {
        if (guard) DialogHost::closeDialogOf(guard);
    };
    auto *page = new CreateEditCollectionPage(std::nullopt, std::move(services), compact);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // In a compact window the dialog takes the window's size at opening and, with the insets
    // cleared below, covers it; otherwise the page's fixed kCardSize decides.
    if (compact) frame->setFixedSize(context->window()->size());
    DialogOptions options;
    if (compact) options.insetPadding = QMargins();
    host->open(frame, options);
}

} // namespace quillet
