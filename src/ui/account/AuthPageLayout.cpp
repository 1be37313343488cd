/*
 * Paints the valley picture with a fade into the window colour, places the content over or beside
 * it, and answers auth state changes with a failure snackbar or the delayed tour. Painting and
 * placing both ask isCompact, which keeps the picture and the content in the same arrangement. The
 * content is in no layout manager, so it gets its geometry from resizeEvent alone.
 */
#include "AuthPageLayout.h"

#include "cloud/auth/AuthHolder.h"
#include "ui/common/Snackbars.h"
#include "ui/common/WhatsNewDialog.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace quillet {

namespace {
constexpr int kBandHeight = 250;
} // namespace

AuthPageLayout::AuthPageLayout(std::shared_ptr<AuthHolder> auth, QWidget *content, QWidget *parent,
                               std::chrono::milliseconds tourDelay)
    : QWidget(parent), m_auth(std::move(auth)), m_content(content),
      m_picture(QStringLiteral(":/assets/images/cat_in_valley.jpeg")) {
    m_content->setParent(this);
    m_listener = m_auth->listen([this, tourDelay](const AuthState &, const AuthState &now) {
        if (const auto *out = now.as<AuthState::Unauthenticated>(); out && out->failure)
            showFailureSnackbar(*out->failure);
        // A new account is greeted with the feature tour, over whatever page follows in the
        // window it signed in from; a window closed before then takes the tour with it.
        if (now.is<AuthState::Authenticated>()) {
            // The window is looked up now because this widget may be gone when the timer fires. It
            // is also the timer's context object, so its destruction cancels the call.
            QWidget *signedInFrom = window();
            QTimer::singleShot(tourDelay, signedInFrom, [signedInFrom] { showWhatsNewDialog(signedInFrom); });
        }
    });
}

AuthPageLayout::~AuthPageLayout() = default;

// For example 800 by 900 is compact through the second test, while 1000 by 700 is wide.
bool AuthPageLayout::isCompact(QSize size) { return size.width() <= 576 || size.width() <= size.height(); }

void AuthPageLayout::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeContent();
}

// The content takes what the halved width leaves, so an odd width makes no gap: of 1001 pixels the
// picture gets 500 and the content 501.
void AuthPageLayout::placeContent() {
    if (isCompact())
        m_content->setGeometry(rect());
    else
        m_content->setGeometry(width() / 2, 0, width() - width() / 2, height());
}

void AuthPageLayout::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Window);
    painter.fillRect(rect(), background);
    const QRect area =
        isCompact() ? QRect(0, 0, width(), qMin(kBandHeight, height())) : QRect(0, 0, width() / 2, height());
    if (!m_picture.isNull() && !area.isEmpty()) {
        // Cover the area, centred.
        const QSize scaled = m_picture.size().scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        // A picture of 400 by 300 in an area of 500 by 700 is scaled to 933 by 700, and the source
        // then starts at x = 216, so both sides lose about the same.
        const QRect source((scaled.width() - area.width()) / 2, (scaled.height() - area.height()) / 2, area.width(),
                           area.height());
        const QPixmap cover = m_picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(area, cover, source);
    }
    // Fade toward the content: downwards on compact windows, from the middle to the edge on wide ones.
    QLinearGradient fade = isCompact() ? QLinearGradient(area.topLeft(), area.bottomLeft())
                                       : QLinearGradient(QPointF(area.width() / 2.0, 0), QPointF(area.right(), 0));
    QColor clear = background;
    clear.setAlpha(0);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, background);
    // On a window 1000 wide the fade fills the columns 250 to 500, one past the last column of the
    // picture.
    painter.fillRect(isCompact() ? area : QRect(area.width() / 2, 0, area.width() - area.width() / 2 + 1, height()),
                     fade);
}

} // namespace quillet
