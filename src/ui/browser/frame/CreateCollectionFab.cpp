/*
 * A press runs the action given at construction or, without one, asks the app's router for the
 * editor route. The texts are applied at construction and again on each language change.
 */
#include "CreateCollectionFab.h"

#include "base/router/Router.h"
#include "ui/browser/collections/CollectionsRegistration.h"

#include <QEvent>

namespace quillet {

CreateCollectionFab::CreateCollectionFab(std::function<void()> create, QWidget *parent)
    : FloatingActionButton(Size::regular, IconId::add, parent), m_create(std::move(create)) {
    setObjectName(QStringLiteral("collection-fab"));
    applyTexts();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_create)
            m_create();
        else
            openNewCollectionEditor();
    });
}

void CreateCollectionFab::openNewCollectionEditor() {
    // Without an app router the press does nothing.
    if (Router *router = appRouter())
        router->go(routes::createEditCollection, {{QStringLiteral("id"), QStringLiteral("new")}});
}

void CreateCollectionFab::applyTexts() {
    const QString text = tr("Create a new collection");
    setToolTip(text);
    setAccessibleName(text);
}

void CreateCollectionFab::changeEvent(QEvent *event) {
    // tr() looks the text up when called, so a new language needs a new call.
    if (event->type() == QEvent::LanguageChange) applyTexts();
    FloatingActionButton::changeEvent(event);
}

} // namespace quillet
