/*
 * Tells the user of a newer release and, on request, opens its page. promptForUpdate() is a
 * coroutine with three waits: for the checker, for the user's choice and for the opener. Between
 * the first two it builds an UpdatePromptPanel, whose buttons close the dialog with or without a
 * choice value; that value decides whether the release page is opened.
 */
#include "UpdatePrompt.h"

#include "cloud/update/UpdateChecker.h"
#include "desktop/AddressOpener.h"
#include "model/Failure.h"
#include "ui/common/DialogHost.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/Snackbars.h"
#include "ui/common/TextStyles.h"
#include "ui/common/UiCommonLog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVBoxLayout>

namespace quillet {

namespace {
// The dialog result that means "go on". "Later" and Escape close the dialog without passing it, so
// the comparison in promptForUpdate() fails for them.
const QString kUpdateChoice = QStringLiteral("update");
}

// Trimming matters to the panel: notes made of nothing but markup and blanks become empty, and the
// heading is then left out too.
QString releaseNotesText(const AppcastItem &release) {
    return QTextDocumentFragment::fromHtml(release.description).toPlainText().trimmed();
}

UpdatePromptPanel::UpdatePromptPanel(const AppcastItem &release, const QString &appName, const QString &currentVersion,
                                     QWidget *parent)
    : DialogFrame(parent) {
    setObjectName(QStringLiteral("updatePrompt"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    QLabel *title = plainLabel(tr("Update App?"), this);
    title->setObjectName(QStringLiteral("updatePromptTitle"));
    title->setFont(textstyle::headlineSmall(font()));
    column->addWidget(title);

    // The three values go into one arg() call, which replaces all places at once; chained calls
    // would also replace a "%2" that happened to stand in the application's name.
    m_message = plainLabel(tr("A new version of %1 is available! Version %2 is now available - you have %3.")
                               .arg(appName, release.version, currentVersion),
                           this);
    m_message->setObjectName(QStringLiteral("updatePromptMessage"));
    m_message->setWordWrap(true);
    column->addWidget(m_message);

    const QString notes = releaseNotesText(release);
    if (!notes.isEmpty()) {
        QLabel *heading = plainLabel(tr("Release Notes"), this);
        heading->setFont(textstyle::titleMedium(font()));
        column->addWidget(heading);
        m_notes = plainLabel(notes, this);
        m_notes->setObjectName(QStringLiteral("updatePromptNotes"));
        m_notes->setWordWrap(true);
        m_notes->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(m_notes);
    }

    QLabel *question = plainLabel(tr("Would you like to update it now?"), this);
    question->setWordWrap(true);
    column->addWidget(question);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // For a critical release m_later stays null. The loop over the buttons and keyPressEvent()
    // both rely on that null.
    if (!release.criticalUpdate) {
        m_later = new QPushButton(tr("Later"), this);
        m_later->setObjectName(QStringLiteral("updatePromptLater"));
        m_later->setFlat(true);
        connect(m_later, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this); });
        buttons->addWidget(m_later);
    }
    m_update = new QPushButton(tr("Update Now"), this);
    m_update->setObjectName(QStringLiteral("updatePromptUpdate"));
    m_update->setFlat(true);
    connect(m_update, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this, kUpdateChoice); });
    buttons->addWidget(m_update);
    for (QPushButton *b : {m_later, m_update})
        if (b) {
            b->setFont(textstyle::labelLarge(font()));
            // Lets Enter and Return press whichever button has the focus.
            b->setAutoDefault(true);
        }
    column->addLayout(buttons);
}

// Wrapped labels have no fixed height, so the width is settled first and the layout is asked for
// the height that goes with it. With 24 pixels of layout margin on each side and none on the
// frame, the width is 400 + 24 + 24 = 448.
QSize UpdatePromptPanel::sizeHint() const {
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    const int width = kTextWidth + margins.left() + margins.right();
    return {width,
            layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : DialogFrame::sizeHint().height()};
}

void UpdatePromptPanel::keyPressEvent(QKeyEvent *event) {
    // The back action closes it like "Later"; a click outside does not.
    if (event->key() == Qt::Key_Escape && m_later) {
        // Without a "Later" button this branch is skipped and Escape goes to the base class like
        // other keys.
        DialogHost::closeDialogOf(this);
        return;
    }
    DialogFrame::keyPressEvent(event);
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait. `context` is a plain pointer, hence the QPointer
// below.
QCoro::Task<void> promptForUpdate(std::shared_ptr<UpdateChecker> checker, QString appName, QString currentVersion,
                                  QWidget *context, std::shared_ptr<AddressOpener> opener) {
    QPointer<QWidget> guardedContext(context);
    const Opt<AppcastItem> release = co_await checker->checkForUpdate();
    // The page may have been destroyed while the check ran.
    if (!release || !guardedContext) co_return;
    DialogHost *host = DialogHost::forWindow(guardedContext);
    if (!host) co_return;
    // Recorded only once there is a window to show the prompt in, so a release that could not be
    // shown does not count as announced.
    checker->markAlerted();
    auto *panel = new UpdatePromptPanel(*release, appName, currentVersion);
    DialogOptions options;
    options.barrierDismissible = false;
    options.initialFocus = panel->updateButton();
    const QVariant choice = co_await host->exec(panel, options);
    if (choice.toString() != kUpdateChoice || !opener) co_return;
    const Opt<QUrl> page = openableReleasePage(*release);
    if (!page) {
        qCWarning(uiCommonLog) << "The release page of the update is not an https address; it was not opened";
        // A free function has no tr() of its own, so the panel's translation context is borrowed.
        showFailureSnackbar(Failure(UpdatePromptPanel::tr("The page of this update is not a secure (https) "
                                                          "address, so it was not opened."),
                                    QStringLiteral("update-page-refused")));
        co_return;
    }
    const bool opened = co_await opener->open(*page);
    if (!opened) qCWarning(uiCommonLog) << "No program opened the release page";
}

} // namespace quillet
