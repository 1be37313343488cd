/*
 * Connects the signals of a card grid to the functions that act on one item. The handlers share
 * one GridState, which holds the getter for the actions and the latest Smart Paste flag. A
 * settings change updates that flag and the grid together, so what the cards offer and what a tap
 * does agree. The getter is called when a signal arrives, not when the grid is connected.
 */
#include "CardGridActions.h"

#include "ClipCardMenu.h"
#include "DesktopOpener.h"
#include "ItemFileActions.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/ContextMenu.h"

namespace quillet {

namespace {
struct GridState {
    std::function<const CardActions &()> actions;
    bool smartPasteAvailable = false;
    Subscription configListener;
};

bool smartPasteAvailable(const AppConfig &config) {
    // Both parts are needed: with the setting on but no window remembered yet, the answer is false
    // and a tap copies instead of pasting.
    return config.smartPaste && config.lastFocusedWindowId.has_value();
}
} // namespace

void connectCardGrid(ClipboardListView *grid, CardGridActions a) {
    // Held by the grid's connections only, so it goes with the grid.
    auto actions = std::make_shared<GridState>();
    actions->actions = std::move(a.actions);
    if (a.config) {
        // The subscription is a member of this state, so its callback gets a plain pointer. A
        // shared one could let the state keep itself alive after the grid is gone.
        GridState *shared = actions.get();
        auto follow = [grid, shared](const AppConfig &config) {
            shared->smartPasteAvailable = smartPasteAvailable(config);
            grid->setSmartPasteAvailable(shared->smartPasteAvailable);
        };
        actions->configListener =
            a.config->listen([follow](const AppConfigState &, const AppConfigState &now) { follow(now.config()); });
        // Applies the present settings once; without it the flag would stay false until the first
        // change.
        follow(a.config->state().config());
    }
    QObject::connect(grid, &ClipboardListView::cardActivated, grid, [grid, actions](const ClipboardItem &item) {
        onCardTap(item, actions->smartPasteAvailable, grid, actions->actions());
    });
    QObject::connect(grid, &ClipboardListView::contextMenuRequested, grid,
                     [grid, actions](const ClipboardItem &item, const QPoint &globalPosition) {
                         // Built for this click, so the entries fit the item as the card shows it now.
                         ContextMenuEntries entries =
                             makeContextMenuEntries(clipCardMenuEntries(item, grid, actions->actions()));
                         showContextMenu(std::move(entries), grid, globalPosition);
                     });
    QObject::connect(grid, &ClipboardListView::downloadRequested, grid,
                     [grid, actions](const ClipboardItem &item) { downloadItemFile(item, grid, actions->actions()); });
    QObject::connect(grid, &ClipboardListView::syncRequested, grid,
                     [actions](const ClipboardItem &item) { syncItemToCloud(item, actions->actions()); });
    QObject::connect(grid, &ClipboardListView::openUrlRequested, grid, [actions](const ClipboardItem &item) {
        openItemInBrowser(item, desktopOpener(actions->actions().opener));
    });
    QObject::connect(grid, &ClipboardListView::callPhoneRequested, grid, [actions](const ClipboardItem &item) {
        // An item without text is passed on as an empty number.
        makePhoneCall(item.text.value_or(QString()), desktopOpener(actions->actions().opener));
    });
}

} // namespace quillet
