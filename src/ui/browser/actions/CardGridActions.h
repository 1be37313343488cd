#pragma once

#include "CardActions.h"

#include <functional>
#include <memory>

namespace quillet {

class AppConfigHolder;
class ClipboardListView;

// What a page's card grid does on its cards: a tap or Enter runs onCardTap, a right click
// opens the card's menu at the pointer, the download button fetches the file, a link opens in
// the browser and a number is called. The actions are asked for at each use, so a page may
// change them later. Smart Paste is available while the settings have it on and know the
// window that had the focus last; the grid follows the settings as they change (without
// them it is never available).
struct CardGridActions {
    std::function<const CardActions &()> actions;
    std::shared_ptr<AppConfigHolder> config;
};
void connectCardGrid(ClipboardListView *grid, CardGridActions actions);

} // namespace quillet
