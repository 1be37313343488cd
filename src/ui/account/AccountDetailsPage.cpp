/*
 * Shows the signed-in user's name and email with buttons to reset the password and to request
 * account deletion. The page is a stack of two widgets, a spinner and the card; the auth state
 * decides which one is visible, both at construction and on each change the listener reports. The
 * stack is placed by hand inside a plain area widget whenever the page is resized. The deletion
 * flow is a free coroutine that asks for confirmation and then opens the form.
 */
#include "AccountDetailsPage.h"

#include "AccountLog.h"
#include "base/layout/CompactLayout.h"
#include "cloud/auth/AuthHolder.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/PageAppBar.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ProgressSpinner.h"
#include "ui/common/TextStyles.h"
#include "ui/common/WebLinks.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillet {

namespace {
// Has no parent yet; the layout it is added to gives it one.
QFrame *divider() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// A list row: a title and, below it, a value or a piece of content.
QWidget *row(const QString &title, QWidget *content, int gap) {
    // Adding the content to this layout makes the row its parent, so the labels and buttons the
    // page keeps pointers to are deleted with the page.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(gap);
    auto *heading = plainLabel(title);
    heading->setFont(textstyle::bodyLarge(heading->font()));
    column->addWidget(heading);
    column->addWidget(content, 0, Qt::AlignLeft);
    return box;
}
} // namespace

QString accountDeleteUnavailableText() {
    // A free function has no tr(), so the page's translation context is named by hand and must
    // match the class.
    return QCoreApplication::translate("quillet::AccountDetailsPage",
                                       "Account deletion requests are not available in this installation.");
}

QCoro::Task<void> confirmAccountDeleteRequest(QWidget *context, std::shared_ptr<AddressOpener> opener) {
    // Checked again here, although the page disables its button in this case, because the
    // coroutine can be called from elsewhere.
    if (accountDeleteFormAddress().isEmpty()) {
        qCWarning(accountLog) << "No account deletion request form is set; nothing to ask for";
        co_return;
    }
    ConfirmDialog dialog{
        QCoreApplication::translate("quillet::AccountDetailsPage", "Account Delete Request"),
        QCoreApplication::translate("quillet::AccountDetailsPage",
                                    "You will be redirected to the account delete request form, are you sure?")};
    const bool confirmed = co_await showConfirmDialog(dialog, context);
    // Nothing after the dialog uses the context widget. The opener lives in the coroutine's frame,
    // so it remains valid while the user decides.
    if (confirmed) openAccountDeleteForm(std::move(opener));
}

AccountDetailsPage::AccountDetailsPage(std::shared_ptr<AuthHolder> auth, std::function<void()> openPasswordPage,
                                       std::function<void()> close, std::shared_ptr<AddressOpener> opener,
                                       QWidget *parent)
    : QWidget(parent), m_auth(std::move(auth)) {
    setObjectName(QStringLiteral("AccountDetailsPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageAppBar(tr("My Account"), std::move(close)));
    m_area = new QWidget;
    layout->addWidget(m_area, 1);

    // A child of the area but in no layout, since a layout would override the geometry placeBody
    // sets.
    m_body = new QStackedWidget(m_area);
    auto *waiting = new QWidget;
    (new QVBoxLayout(waiting))->addWidget(new ProgressSpinner(40, 4), 0, Qt::AlignCenter);
    // The order of the two pages is relied on elsewhere: index 0 is the spinner, index 1 the card.
    // showsUser, followAuthState and placeBody use these numbers directly.
    m_body->addWidget(waiting);

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("accountCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 8, 0, 8);
    m_displayName = plainLabel();
    m_displayName->setObjectName(QStringLiteral("displayName"));
    m_email = plainLabel();
    m_email->setObjectName(QStringLiteral("email"));
    m_resetPassword = new QPushButton(tr("Reset your password"));
    m_resetPassword->setObjectName(QStringLiteral("resetPassword"));
    m_resetPassword->setProperty("buttonStyle", "outlined");
    // The callback may be empty, in which case a click does nothing.
    connect(m_resetPassword, &QPushButton::clicked, this, [openPasswordPage = std::move(openPasswordPage)] {
        if (openPasswordPage) openPasswordPage();
    });
    m_deleteRequest = new QPushButton(tr("Request Account Deletion"));
    m_deleteRequest->setObjectName(QStringLiteral("deleteRequest"));
    m_deleteRequest->setProperty("buttonStyle", "filledError");
    // The opener is passed as a copy on each click, so the button keeps working after the first
    // request.
    connect(m_deleteRequest, &QPushButton::clicked, this,
            [this, opener = std::move(opener)] { confirmAccountDeleteRequest(this, opener); });
    // Read once: the deployment's settings do not change while the program runs.
    const bool deleteFormSet = !accountDeleteFormAddress().isEmpty();
    // The button stays visible but disabled without a form address, with the reason in its
    // tooltip.
    m_deleteRequest->setEnabled(deleteFormSet);
    if (!deleteFormSet) m_deleteRequest->setToolTip(accountDeleteUnavailableText());

    column->addWidget(row(tr("Display Name"), m_displayName, 2));
    column->addWidget(row(tr("Email"), m_email, 2));
    column->addWidget(divider());
    column->addWidget(row(tr("Account Settings"), m_resetPassword, 16));
    column->addWidget(divider());
    column->addWidget(row(tr("Danger Zone"), m_deleteRequest, 16));
    column->addStretch(1);
    m_body->addWidget(card);

    // Connected after the labels and both pages exist, because followAuthState writes to them. The
    // direct call that follows shows the state already in force, without waiting for a change.
    m_listener = m_auth->listen([this](const AuthState &, const AuthState &) { followAuthState(); });
    followAuthState();
}

AccountDetailsPage::~AccountDetailsPage() = default;

bool AccountDetailsPage::showsUser() const { return m_body->currentIndex() == 1; }

void AccountDetailsPage::followAuthState() {
    // Null in any state other than Authenticated, which brings back the spinner, so signing out
    // hides the card.
    const auto *signedIn = m_auth->state().as<AuthState::Authenticated>();
    m_body->setCurrentIndex(signedIn ? 1 : 0);
    if (signedIn) {
        // A user without a display name gets an empty label, which also clears the name of an
        // earlier user.
        m_displayName->setText(signedIn->user.displayName.value_or(QString()));
        m_email->setText(signedIn->user.email);
    }
}

void AccountDetailsPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeBody();
}

void AccountDetailsPage::placeBody() {
    // At most 550 x 400: at the top in compact windows, centred and outlined in wide ones.
    const bool compact = isCompactWidth(width());
    // An area of 800 x 600 gives a body of 550 x 400 at x = 125, with y = 100 in a wide window and
    // 0 in a compact one. An area of 300 x 350 is filled completely, at 0, 0.
    const QSize size(qMin(550, m_area->width()), qMin(400, m_area->height()));
    const int x = (m_area->width() - size.width()) / 2;
    const int y = compact ? 0 : (m_area->height() - size.height()) / 2;
    m_body->setGeometry(QRect(QPoint(x, y), size));
    // The cast result is used without a check, so the widget at index 1 has to remain a QFrame.
    auto *card = qobject_cast<QFrame *>(m_body->widget(1));
    card->setFrameShape(compact ? QFrame::NoFrame : QFrame::StyledPanel);
}

} // namespace quillet
