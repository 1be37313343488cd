#include "MyAccountButton.h"

#include "base/router/AppRoutes.h"
#include "base/router/Router.h"

#include <QEvent>
#include <QStyle>

namespace quillet {

MyAccountButton::MyAccountButton(QWidget *parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("myAccount"));
    setProperty("buttonStyle", "tonal");
    setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    setText(tr("My Account"));
    connect(this, &QPushButton::clicked, this, [] {
        if (Router *router = appRouter()) router->push(routes::accountDetails);
    });
}

void MyAccountButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) setText(tr("My Account"));
    QPushButton::changeEvent(event);
}

} // namespace quillet
