#include "ConfirmDialog.h"

#include "AppMessenger.h"
#include "DialogHost.h"
#include "PlainLabel.h"
#include "TextStyles.h"
#include "UiCommonLog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

ConfirmDialogPanel::ConfirmDialogPanel(const ConfirmDialog &dialog, QWidget *parent) : DialogFrame(parent) {
    setObjectName(QStringLiteral("confirmDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    m_title = plainLabel(dialog.title, this);
    m_title->setObjectName(QStringLiteral("confirmDialogTitle"));
    m_title->setFont(textstyle::headlineSmall(font()));
    m_title->setWordWrap(true);
    // A line of the title is never lower than its font's line, and its text hangs from the
    // top: the accents over capitals ("Ä") stay whole.
    m_title->setMinimumHeight(QFontMetrics(m_title->font()).height());
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_title);
    column->addSpacing(16);

    m_message = plainLabel(dialog.message, this);
    m_message->setObjectName(QStringLiteral("confirmDialogMessage"));
    m_message->setFont(textstyle::bodyMedium(font()));
    m_message->setWordWrap(true);
    m_message->setFixedWidth(kMessageWidth);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    // In a row of its own: a column measures the height of a wrapping label at the column's
    // width, wider than the label's, and so would leave the panel a line short.
    auto *messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(0, 0, 0, 0);
    messageRow->addWidget(m_message);
    messageRow->addStretch(1);
    column->addLayout(messageRow);
    column->addSpacing(24);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(QCoreApplication::translate("ConfirmDialog", "Cancel"), this);
    m_confirm = new QPushButton(QCoreApplication::translate("ConfirmDialog", "Confirm"), this);
    for (QPushButton *button : {m_cancel, m_confirm}) {
        button->setProperty("buttonStyle", "text");
        button->setFont(textstyle::labelLarge(font()));
        // Enter presses the button that has the focus, as in any dialog.
        button->setAutoDefault(true);
        buttons->addWidget(button);
    }
    m_cancel->setObjectName(QStringLiteral("confirmDialogCancel"));
    m_confirm->setObjectName(QStringLiteral("confirmDialogConfirm"));
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this, false); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this, true); });
}

QCoro::Task<bool> showConfirmDialog(ConfirmDialog dialog, QWidget *context) {
    DialogHost *host = DialogHost::forWindow(context ? context : appMessengerKey.context());
    if (!host) {
        qCWarning(uiCommonLog) << "No window to ask in; a confirmation was answered with no";
        co_return false;
    }
    auto *panel = new ConfirmDialogPanel(dialog);
    DialogOptions options;
    // Every question asked here destroys something when confirmed (an item, the unsaved
    // edits, the session): Enter keeps it, and confirming takes a deliberate Tab or click.
    options.initialFocus = panel->cancelButton();
    const QVariant answer = co_await host->exec(panel, options);
    co_return answer.isValid() && answer.toBool();
}

} // namespace quillet
