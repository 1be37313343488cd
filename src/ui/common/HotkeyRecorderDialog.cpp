/*
 * Asks the user for a hotkey in a dialog and returns it through a coroutine. showHotkeyRecorder
 * opens the panel in the window's DialogHost and waits there; meanwhile the panel keeps the latest
 * press its recorder reports in m_recorded, each one replacing the one before. Confirm closes the
 * panel with that hotkey in a QVariant, while Cancel or a dismissal gives an invalid one, which
 * the coroutine turns into an empty answer.
 */
#include "HotkeyRecorderDialog.h"

#include "AppMessenger.h"
#include "DialogHost.h"
#include "HotkeyRecorder.h"
#include "RoundedSurface.h"
#include "TextStyles.h"
#include "UiCommonLog.h"

#include "PlainLabel.h"
#include "model/hotkey/HotkeyText.h"
#include "model/hotkey/KeyTable.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

namespace {

// Looks at the key alone, so Enter with modifiers, such as Ctrl+Enter, counts too. A hotkey whose
// key is not a PhysicalKey gives false.
bool isEnterKey(const Hotkey &hotkey) {
    const auto *key = std::get_if<PhysicalKey>(&hotkey.key);
    return key && (key->usageCode == usagecode::enter || key->usageCode == usagecode::numpadEnter);
}

} // namespace

QString HotkeyRecorderDialog::hintText() {
    const QString lead =
        QCoreApplication::translate("HotkeyRecorderDialog", "Type your shortcut using your keyboard and click ");
    const QString action = QCoreApplication::translate("HotkeyRecorderDialog", "Confirm");
    // Both parts are escaped because the label reads rich text: a "<" or "&" in a translation
    // would otherwise be taken for markup.
    return lead.toHtmlEscaped() + QStringLiteral("<span style=\"font-weight:700\">") + action.toHtmlEscaped() +
           QStringLiteral("</span>");
}

HotkeyRecorderDialog::HotkeyRecorderDialog(QWidget *parent) : DialogFrame(parent) {
    setObjectName(QStringLiteral("hotkeyRecorderDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    m_title = plainLabel(QCoreApplication::translate("HotkeyRecorderDialog", "Record keyboard shortcut."), this);
    m_title->setObjectName(QStringLiteral("hotkeyRecorderDialogTitle"));
    m_title->setFont(textstyle::headlineSmall(font()));
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    column->addSpacing(16);

    m_card = new RoundedSurface(SchemeRole::surfaceContainerLow, this);
    m_card->setObjectName(QStringLiteral("hotkeyRecorderCard"));
    m_card->setRadii({12, 12, 12, 12});
    m_card->setElevated(true);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_recorder = new HotkeyRecorder(m_card);
    cardLayout->addWidget(m_recorder);
    column->addWidget(m_card);
    column->addSpacing(12);

    m_hint = new QLabel(hintText(), this);
    m_hint->setObjectName(QStringLiteral("hotkeyRecorderDialogHint"));
    m_hint->setTextFormat(Qt::RichText);
    m_hint->setFont(textstyle::bodyMedium(font()));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);
    column->addSpacing(12);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(QCoreApplication::translate("HotkeyRecorderDialog", "Cancel"), this);
    m_confirm = new QPushButton(QCoreApplication::translate("HotkeyRecorderDialog", "Confirm"), this);
    for (QPushButton *button : {m_cancel, m_confirm}) {
        button->setFlat(true);
        button->setFont(textstyle::labelLarge(font()));
        // Lets Enter click whichever of the two buttons has the focus, so Enter on Cancel cancels.
        button->setAutoDefault(true);
        buttons->addWidget(button);
    }
    // The default action.
    m_confirm->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("hotkeyRecorderDialogCancel"));
    m_confirm->setObjectName(QStringLiteral("hotkeyRecorderDialogConfirm"));
    column->addLayout(buttons);

    connect(m_recorder, &HotkeyRecorder::hotkeyRecorded, this, [this](const Hotkey &hotkey) { onRecorded(hotkey); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this); });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        // Confirming before anything was recorded gives the same invalid result as Cancel.
        const QVariant result = m_recorded ? QVariant::fromValue(*m_recorded) : QVariant();
        DialogHost::closeDialogOf(this, result);
    });
}

void HotkeyRecorderDialog::onRecorded(const Hotkey &hotkey) {
    // Enter never becomes part of a recorded hotkey.
    if (isEnterKey(hotkey)) return;
    // An Enter press has returned by now, so it leaves an earlier hotkey both kept and shown.
    m_recorded = hotkey;
    m_recorder->setShownHotkey(m_recorded);
}

QCoro::Task<Opt<Hotkey>> showHotkeyRecorder(QWidget *context) {
    const Opt<Hotkey> none;
    DialogHost *host = DialogHost::forWindow(context ? context : appMessengerKey.context());
    if (!host) {
        qCWarning(uiCommonLog) << "No window to record a hotkey in; the recorder answered none";
        co_return none;
    }
    // Made without a parent because the host takes it over in exec. The host deletes the panel
    // after it closes, so nothing past the co_await may touch it; the hotkey travels in the answer
    // instead.
    auto *panel = new HotkeyRecorderDialog;
    DialogOptions options;
    options.initialFocus = panel->recorder();
    // The dialog opens with the recorder focused right after this line, in the same turn of
    // the event loop.
    qCInfo(uiCommonLog) << "Recording a hotkey";
    const QVariant answer = co_await host->exec(panel, options);
    // The type is checked too, since value() would quietly hand back a default-made hotkey for a
    // result it cannot convert.
    if (!answer.isValid() || !answer.canConvert<Hotkey>()) {
        qCInfo(uiCommonLog) << "No hotkey was recorded";
        co_return none;
    }
    const Opt<Hotkey> recorded = answer.value<Hotkey>();
    qCInfo(uiCommonLog).noquote() << "Recorded the hotkey" << hotkeyDisplayText(*recorded);
    co_return recorded;
}

} // namespace quillet
