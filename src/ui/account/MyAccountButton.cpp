#include "MyAccountButton.h"

#include "base/icons/AppIcon.h"
#include "base/router/AppRoutes.h"
#include "base/router/Router.h"

#include <QEvent>

namespace quillet {

MyAccountButton::MyAccountButton(QWidget *parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("myAccount"));
    setProperty("buttonStyle", "tonal");
    setIcon(appIcon(IconId::account, palette().color(QPalette::ButtonText), 18));
    setText(tr("My Account"));
    connect(this, &QPushButton::clicked, this, [] {
        if (Router *router = appRouter()) router->push(routes::accountDetails);
    });
}

void MyAccountButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) setText(tr("My Account"));
    if (event->type() == QEvent::PaletteChange)
        setIcon(appIcon(IconId::account, palette().color(QPalette::ButtonText), 18));
    QPushButton::changeEvent(event);
}

} // namespace quillet
