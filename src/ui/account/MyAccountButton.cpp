/*
 * A tonal button that pushes the account details route on the app's router when clicked, and does
 * nothing while there is no router. Text and icon are set in the constructor and again in
 * changeEvent.
 */
#include "MyAccountButton.h"

#include "AccountRegistration.h"
#include "base/icons/AppIcon.h"
#include "base/router/Router.h"

#include <QEvent>

namespace quillet {

namespace {
QIcon accountIcon(const QPalette &palette) { return appIcon(IconId::account, palette.color(QPalette::ButtonText), 18); }
} // namespace

MyAccountButton::MyAccountButton(QWidget *parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("myAccount"));
    setProperty("buttonStyle", "tonal");
    setIcon(accountIcon(palette()));
    setText(tr("My Account"));
    connect(this, &QPushButton::clicked, this, [] {
        if (Router *router = appRouter()) router->push(routes::accountDetails);
    });
}

void MyAccountButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) setText(tr("My Account"));
    // The icon is drawn in one fixed palette colour, so a new palette needs a new icon.
    if (event->type() == QEvent::PaletteChange) setIcon(accountIcon(palette()));
    QPushButton::changeEvent(event);
}

} // namespace quillet
