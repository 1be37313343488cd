#pragma once

#include "base/router/RouteDefinition.h"
#include "model/ClipboardItem.h"

#include <QString>

#include <functional>

class QWidget;

namespace quillet {

class AppRegistry;

namespace routes {
inline const QString collections = QStringLiteral("collections");
inline const QString collectionDetail = QStringLiteral("collection-detail");
inline const QString createEditCollection = QStringLiteral("create-edit-collection");
} // namespace routes

// The collections tab "/collections" with one collection ":id" and the editor "write/:id"
// (a dialog on a wide window) inside it.
RouteDefinition collectionsRoute();

// "Change Collection" as the card menus of other pages call it; registered with the
// collections.
struct ChangeCollectionAction {
    std::function<void(QWidget *context, ClipboardItem item)> run;
};

// The collection row of the preview's edit panel: a chooser tile for the item's collection
// whose choice is told to `changed` (none: out of its collection); registered with the
// collections.
struct CollectionRowFactory {
    using Changed = std::function<void(Opt<qint64> collectionId, Opt<qint64> serverCollectionId)>;
    std::function<QWidget *(const ClipboardItem &item, Changed changed)> make;
};

// The collections feature: the app-wide collection list, a new item list for every visit of
// a collection, the emoji picker's recents, "Change Collection", and the pages of the
// collections tab, of one collection and of the editor.
void registerCollections(AppRegistry &registry);

} // namespace quillet
