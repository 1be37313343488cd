#pragma once

#include "model/ClipboardItem.h"

#include <functional>

class QWidget;

namespace quillet {

class AppRegistry;

// "Change Collection" as the card menus of other pages call it; registered with the
// collections.
struct ChangeCollectionAction {
    std::function<void(QWidget *context, ClipboardItem item)> run;
};

// The collections feature: the app-wide collection list, a new item list for every visit of
// a collection, the emoji picker's recents, "Change Collection", and the pages of the
// collections tab, of one collection and of the editor.
void registerCollections(AppRegistry &registry);

} // namespace quillet
