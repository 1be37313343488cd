#include "SplashPage.h"

#include "cloud/auth/AuthHolder.h"
#include "ui/common/ProgressSpinner.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace quillet {

SplashPage::SplashPage(std::shared_ptr<AuthHolder> auth, QWidget *parent) : QWidget(parent), m_auth(std::move(auth)) {
    setObjectName(QStringLiteral("SplashPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new ProgressSpinner(40, 4), 0, Qt::AlignCenter);
    // Once the page is in place (the window may still be hidden): the check may lead
    // straight to another page.
    QTimer::singleShot(0, this, [this] { m_auth->checkSession(); });
}

} // namespace quillet
