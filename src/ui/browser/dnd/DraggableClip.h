#pragma once

#include "model/ClipboardItem.h"
#include "model/state/Subscription.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

namespace quillet {

class AppConfigHolder;
class ClipboardListView;

// Lets the cards of a grid be dragged into other programs while the setting "Drag & Drop"
// (enableDragNDrop) is on: a press on a card and a move past the start distance start a drag
// that offers only a copy, with createDragItem's data and its 150 x 150 preview. With several
// cards selected, a drag from one of them takes them all. Cards whose file waits for its
// download are never dragged. While the setting is off the grid is left alone.
class DraggableClip : public QObject {
    Q_OBJECT
public:
    DraggableClip(ClipboardListView *view, std::shared_ptr<AppConfigHolder> config, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // The items a drag from the card in `row` takes; empty when the card is not draggable.
    QList<ClipboardItem> dragItemsFrom(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startDrag(int row);

    QPointer<ClipboardListView> m_view;
    QPointer<QObject> m_viewObject; // the same view, for the event filter
    std::shared_ptr<AppConfigHolder> m_config;
    bool m_enabled = false;
    Subscription m_listener;
    QPoint m_pressPosition;
    int m_pressedRow = -1;
};

} // namespace quillet
