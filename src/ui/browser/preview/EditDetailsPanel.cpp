/*
 * Builds a form for an item's title, description and collection, and reports the result through
 * two callbacks. The item given at construction stays unchanged as the baseline for detecting
 * edits, while the text fields and two collection ids hold the current values. Typing refreshes
 * the length messages, and saving checks both fields again before a fresh edit is handed out. The
 * collection's name and its chooser row are supplied later by the caller.
 */
#include "EditDetailsPanel.h"

#include "ui/common/PlainLabel.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace quillet {

namespace {

// The label starts hidden, so it takes no room in the layout until showMessage gives it a text.
QLabel *errorLabel(QWidget *parent) {
    QLabel *label = plainLabel(QString(), parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, schemeColor(SchemeRole::error, palette));
    label->setPalette(palette);
    label->hide();
    return label;
}

void showMessage(QLabel *label, const QString &message) {
    label->setText(message);
    label->setVisible(!message.isEmpty());
}

} // namespace

// The ids are read from m_item because the parameter has already been moved from. This relies on
// m_item being declared before them, since members are initialised in declaration order.
EditDetailsPanel::EditDetailsPanel(ClipboardItem item, bool compact, Actions actions, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_actions(std::move(actions)), m_collectionId(m_item.collectionId),
      m_serverCollectionId(m_item.serverCollectionId) {
    setObjectName(QStringLiteral("EditDetailsPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QLabel *heading = plainLabel(QCoreApplication::translate("EditDetailsPanel", "Edit Details"), this);
    heading->setFont(textstyle::titleMedium(font()));
    column->addWidget(heading);
    column->addSpacing(16);

    column->addWidget(plainLabel(QCoreApplication::translate("EditDetailsPanel", "Title"), this));
    m_title = new QLineEdit(m_item.title.value_or(QString()), this);
    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setPlaceholderText(QCoreApplication::translate("EditDetailsPanel", "Title"));
    column->addWidget(m_title);
    m_titleError = errorLabel(this);
    column->addWidget(m_titleError);
    column->addSpacing(12);

    column->addWidget(plainLabel(QCoreApplication::translate("EditDetailsPanel", "Description"), this));
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_description->setPlainText(m_item.description.value_or(QString()));
    m_description->setPlaceholderText(QCoreApplication::translate("EditDetailsPanel", "Description"));
    // Between 2 and 6 lines.
    const int line = QFontMetrics(m_description->font()).lineSpacing();
    // The frame and document margin count at top and bottom. With a line of 16, a frame of 1 and a
    // margin of 4 this is 10, giving heights from 42 to 106.
    const int frame = 2 * (m_description->frameWidth() + int(m_description->document()->documentMargin()));
    m_description->setMinimumHeight(2 * line + frame);
    m_description->setMaximumHeight(6 * line + frame);
    column->addWidget(m_description);
    m_descriptionError = errorLabel(this);
    column->addWidget(m_descriptionError);
    column->addSpacing(12);

    // The collection is shown as it is and kept when saving; its name comes once it was read.
    m_collection = plainLabel(
        m_item.collectionId ? QString() : QCoreApplication::translate("EditDetailsPanel", "No collection"), this);
    m_collection->setObjectName(QStringLiteral("collectionRow"));
    column->addWidget(m_collection);

    // The compact form keeps a fixed gap above the buttons; otherwise the stretch takes the spare
    // height and pushes them to the bottom.
    if (compact)
        column->addSpacing(16);
    else
        column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_save = new QPushButton(QCoreApplication::translate("EditDetailsPanel", "Save"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_cancel = new QPushButton(QCoreApplication::translate("EditDetailsPanel", "Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);

    // Checked while typing.
    connect(m_title, &QLineEdit::textChanged, this,
            [this](const QString &text) { showMessage(m_titleError, validateMaxLength(text, kTitleMaxLength)); });
    // This signal carries no text, so the field is read again. The fields were filled before the
    // connections were made, so a stored text that is too long shows no message until it is
    // changed or saved.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        showMessage(m_descriptionError, validateMaxLength(m_description->toPlainText(), kDescriptionMaxLength));
    });
    connect(m_save, &QPushButton::clicked, this, &EditDetailsPanel::save);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_actions.onCancel) m_actions.onCancel();
    });
}

ItemDetailsEdit EditDetailsPanel::edit() const {
    ItemDetailsEdit edit;
    edit.title = m_title->text();
    edit.description = m_description->toPlainText();
    edit.collectionId = m_collectionId;
    edit.serverCollectionId = m_serverCollectionId;
    return edit;
}

// A missing title or description counts as an empty text, so an item without a title and an
// untouched field do not differ. Typing something and then restoring it also counts as no edit.
bool EditDetailsPanel::hasUnsavedEdits() const {
    return m_title->text() != m_item.title.value_or(QString()) ||
           m_description->toPlainText() != m_item.description.value_or(QString()) ||
           m_collectionId != m_item.collectionId || m_serverCollectionId != m_item.serverCollectionId;
}

bool EditDetailsPanel::validate() {
    const ItemDetailsEdit typed = edit();
    // Both messages are refreshed before the result is returned, so two invalid fields show their
    // errors together and a corrected one loses its message.
    showMessage(m_titleError, validateMaxLength(typed.title, kTitleMaxLength));
    showMessage(m_descriptionError, validateMaxLength(typed.description, kDescriptionMaxLength));
    return typed.isValid();
}

void EditDetailsPanel::showCollection(const QString &emoji, const QString &title) {
    m_collection->setText(emoji.isEmpty() ? title : emoji + QLatin1Char(' ') + title);
}

// The named label is hidden but stays in the layout, where its index marks the place for this row
// and for a later replacement. The previous row is deleted only once control returns to the event
// loop, so `row` must be a different widget from the one in place.
void EditDetailsPanel::setCollectionRow(QWidget *row) {
    if (m_chooserRow) m_chooserRow->deleteLater();
    m_chooserRow = row;
    auto *column = qobject_cast<QBoxLayout *>(layout());
    const int at = column ? column->indexOf(m_collection) : -1;
    if (at >= 0) column->insertWidget(at, row);
    m_collection->hide();
}

// Changes only what edit() returns and hasUnsavedEdits() compares; the shown row is left as it is.
void EditDetailsPanel::setCollection(Opt<qint64> collectionId, Opt<qint64> serverCollectionId) {
    m_collectionId = std::move(collectionId);
    m_serverCollectionId = std::move(serverCollectionId);
}

void EditDetailsPanel::save() {
    if (!validate()) return;
    if (m_actions.onSave) m_actions.onSave(edit());
}

} // namespace quillet
