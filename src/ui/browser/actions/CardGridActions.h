#pragma once

#include "CardActions.h"

#include <functional>

namespace quillet {

class ClipboardListView;

// What a page's card grid does on its cards: a tap or Enter runs onCardTap, a right click
// opens the card's menu at the pointer, the download button fetches the file, a link opens in
// the browser and a number is called. The actions and the Smart Paste flag are asked for at
// each use, so a page may change them later.
struct CardGridActions {
    std::function<const CardActions &()> actions;
    std::function<bool()> smartPasteAvailable;
};
void connectCardGrid(ClipboardListView *grid, CardGridActions actions);

} // namespace quillet
