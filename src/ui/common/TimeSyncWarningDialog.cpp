/*
 * Builds a fixed column of texts above one button and runs the injected check as a coroutine when
 * that button is clicked. The dialog may be gone by the time the check answers, so the coroutine
 * tests for that before it touches any member. On success it closes the dialog first and then
 * calls back.
 */
#include "TimeSyncWarningDialog.h"

#include "AppMessenger.h"
#include "DialogHost.h"
#include "PlainLabel.h"
#include "TextStyles.h"
#include "UiCommonLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

TimeSyncWarningDialog::TimeSyncWarningDialog(Check check, std::function<void()> onConsistent, QWidget *parent)
    : DialogFrame(parent), m_check(std::move(check)), m_onConsistent(std::move(onConsistent)) {
    setObjectName(routeName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    m_title = plainLabel(tr("⚠️ Time Sync Warning"), this);
    m_title->setObjectName(QStringLiteral("timeSyncWarningTitle"));
    m_title->setFont(textstyle::headlineSmall(font()));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    auto addLine = [&](const QString &text, QFont font) {
        QLabel *line = plainLabel(text, this);
        line->setFont(font);
        line->setAlignment(Qt::AlignHCenter);
        line->setWordWrap(true);
        // A word-wrapped label has no natural width of its own; fixing it makes the lines break
        // the same way whatever the dialog's width.
        line->setFixedWidth(kContentWidth);
        column->addWidget(line, 0, Qt::AlignHCenter);
    };
    column->addSpacing(12);
    addLine(tr("Inconsistent Device Time Detected"), textstyle::titleMedium(font()));
    column->addSpacing(10);
    addLine(tr("To ensure accurate clipboard syncing, please check and correct your device's time settings."),
            textstyle::bodyMedium(font()));
    column->addSpacing(10);
    addLine(tr("Inconsistent time settings may cause synchronization issues."), textstyle::bodyMedium(font()));
    column->addSpacing(24);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_checkAgain = new QPushButton(tr("Check Again"), this);
    m_checkAgain->setObjectName(QStringLiteral("timeSyncCheckAgain"));
    m_checkAgain->setFlat(true);
    m_checkAgain->setFont(textstyle::labelLarge(font()));
    // Lets Enter press the button while it has the focus, which showTimeSyncWarningDialog gives it
    // on opening.
    m_checkAgain->setAutoDefault(true);
    buttons->addWidget(m_checkAgain);
    column->addLayout(buttons);

    connect(m_checkAgain, &QPushButton::clicked, this, [this] { checkDeviceTimeAgain(); });
}

QCoro::Task<void> TimeSyncWarningDialog::checkDeviceTimeAgain() {
    // Watches the dialog across the wait, since `this` may dangle once the coroutine resumes.
    const QPointer<TimeSyncWarningDialog> self(this);
    if (!m_check) co_return;
    auto checking = m_check();
    const std::optional<bool> consistent = co_await std::move(checking);
    // An empty optional also differs from true, so a check that could not be made ends here just
    // like one that answered false. `self` is tested first because nothing after this line works
    // without the dialog.
    if (!self || consistent != true) co_return;
    // Copied into the coroutine's frame because closing may destroy the dialog and m_onConsistent
    // with it. From the close onwards no member may be used.
    const std::function<void()> onConsistent = m_onConsistent;
    DialogHost::closeDialogOf(this, true);
    if (onConsistent) onConsistent();
}

TimeSyncWarningDialog *showTimeSyncWarningDialog(QWidget *context, TimeSyncWarningDialog::Check check,
                                                 std::function<void()> onConsistent) {
    // The host is looked up before the panel is created, so the early return has nothing to
    // delete.
    DialogHost *host = DialogHost::forWindow(context ? context : appMessengerKey.context());
    if (!host) {
        qCWarning(uiCommonLog) << "No window to show the time warning in";
        return nullptr;
    }
    auto *panel = new TimeSyncWarningDialog(std::move(check), std::move(onConsistent));
    DialogOptions options;
    options.barrierDismissible = false;
    // The panel has to exist before the options can name its button.
    options.initialFocus = panel->checkAgainButton();
    host->open(panel, options);
    return panel;
}

} // namespace quillet
