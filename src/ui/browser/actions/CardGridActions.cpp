#include "CardGridActions.h"

#include "ClipCardMenu.h"
#include "DesktopOpener.h"
#include "ItemFileActions.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/ContextMenu.h"

namespace quillet {

void connectCardGrid(ClipboardListView *grid, CardGridActions a) {
    auto actions = std::make_shared<CardGridActions>(std::move(a));
    QObject::connect(grid, &ClipboardListView::cardActivated, grid, [grid, actions](const ClipboardItem &item) {
        onCardTap(item, actions->smartPasteAvailable(), grid, actions->actions());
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
    QObject::connect(grid, &ClipboardListView::openUrlRequested, grid, [](const ClipboardItem &item) {
        SystemDesktopOpener opener;
        openItemInBrowser(item, opener);
    });
    QObject::connect(grid, &ClipboardListView::callPhoneRequested, grid, [](const ClipboardItem &item) {
        SystemDesktopOpener opener;
        makePhoneCall(item.text.value_or(QString()), opener);
    });
}

} // namespace quillet
