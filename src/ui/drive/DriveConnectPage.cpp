/*
 * Shows how far the drive set-up has come and closes itself once it is done. The constructor
 * builds one stack page per Body value, subscribes to the set-up holder and then shows the state
 * found there. Later changes arrive through the listener and go to follow(), which picks the body
 * from the holder's state and, on the change to done, shows the toast and asks the owner to close
 * the page.
 */
#include "DriveConnectPage.h"

#include "base/icons/AppIcon.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ProgressSpinner.h"
#include "ui/common/Snackbars.h"
#include "ui/common/TextStyles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillet {

namespace {
// Equal stretches above and below keep the content in the middle at any height.
QWidget *centred(QWidget *content) {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addStretch(1);
    layout->addWidget(content, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

QLabel *centredText(const QString &text) {
    QLabel *label = plainLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}
} // namespace

// The set-up holder is used without a check and must not be null. The close function may be empty;
// the button and the automatic closing then do nothing.
DriveConnectPage::DriveConnectPage(std::shared_ptr<DriveSetupHolder> driveSetup, std::function<void()> close,
                                   QWidget *parent)
    : QWidget(parent), m_driveSetup(std::move(driveSetup)), m_closePage(std::move(close)) {
    setObjectName(QStringLiteral("DriveConnectPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    m_close = new QToolButton(bar);
    m_close->setObjectName(QStringLiteral("driveConnectClose"));
    m_close->setAccessibleName(tr("Close"));
    m_close->setToolTip(tr("Close"));
    m_close->setIconSize(QSize(24, 24));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_closePage) m_closePage();
    });
    row->addWidget(m_close);
    row->addStretch(1);
    layout->addWidget(bar);

    m_body = new QStackedWidget;
    // Pages must be added in the order of the Body enum, since body() and follow() cast between
    // enum and index: 0 is this blank page, 1 verifying, 2 the failure.
    m_body->addWidget(new QWidget);

    auto *verifying = new QWidget;
    verifying->setObjectName(QStringLiteral("driveVerifying"));
    auto *column = new QVBoxLayout(verifying);
    column->setSpacing(16);
    column->addWidget(new ProgressSpinner(40, 4), 0, Qt::AlignHCenter);
    QLabel *title = centredText(tr("Please wait while we setup\nsyncing"));
    title->setFont(textstyle::titleMedium(font()));
    column->addWidget(title);
    column->addWidget(centredText(tr("This might take about a minute to complete.\n( Please do not close the app )")));
    m_body->addWidget(centred(verifying));

    m_failure = centredText(QString());
    m_failure->setObjectName(QStringLiteral("driveFailure"));
    m_body->addWidget(centred(m_failure));
    layout->addWidget(m_body, 1);

    restyle();
    m_listener = m_driveSetup->listen([this](const DriveSetupState &previous, const DriveSetupState &current) {
        // True just for the step into SetupDone, so a further change within that state does not
        // show the toast or close the page twice.
        follow(current.is<DriveSetupState::SetupDone>() && !previous.is<DriveSetupState::SetupDone>());
    });
    // The set-up may already be running when the page is built, so its present state is shown now.
    // Passing false keeps a page opened on a finished set-up from closing at once.
    follow(false);
}

DriveConnectPage::~DriveConnectPage() = default;

DriveConnectPage::Body DriveConnectPage::body() const { return Body(m_body->currentIndex()); }

void DriveConnectPage::follow(bool finished) {
    const DriveSetupState &state = m_driveSetup->state();
    if (state.is<DriveSetupState::VerifyingCode>()) {
        m_body->setCurrentIndex(int(Body::verifying));
    } else if (const auto *error = state.as<DriveSetupState::SetupError>()) {
        m_failure->setText(error->failure.message());
        m_body->setCurrentIndex(int(Body::failure));
    } else {
        // Covers the done state too, so the body goes blank while the page waits to be closed.
        m_body->setCurrentIndex(int(Body::nothing));
    }
    if (!finished) return;
    SnackbarOptions options;
    options.success = true;
    showAppSnackbar(tr("Drive Setup Done 🥳"), options);
    // Closed after the listener returned: closing deletes this page.
    QPointer<DriveConnectPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_closePage) self->m_closePage();
    });
}

// The icon is made in a fixed colour and does not follow the palette by itself, so it is made
// again after each palette change.
void DriveConnectPage::restyle() {
    m_close->setIcon(appIcon(IconId::close, palette().color(QPalette::WindowText), 24));
}

void DriveConnectPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange) restyle();
    QWidget::changeEvent(event);
}

} // namespace quillet
