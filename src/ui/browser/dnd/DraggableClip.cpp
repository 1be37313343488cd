/*
 * Starts drags of clipboard cards by filtering the mouse events of a list view's viewport. A left
 * press on a card notes its row and position, a move far enough from there starts the drag, and a
 * release or a change of the configuration forgets the press. Which items go along is settled when
 * the drag starts, from the selection at that moment.
 */
#include "DraggableClip.h"

#include "DragItem.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/list/ClipCardTexts.h"
#include "ui/browser/list/ClipListModel.h"
#include "ui/browser/list/ClipboardListView.h"

#include <QApplication>

#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

namespace quillet {

DraggableClip::DraggableClip(ClipboardListView *view, std::shared_ptr<AppConfigHolder> config, QObject *parent)
    : QObject(parent ? parent : view), m_view(view), m_viewObject(view), m_config(std::move(config)) {
    if (!m_view) return;
    m_view->viewport()->installEventFilter(this);
    if (!m_config) return;
    m_enabled = m_config->state().config().enableDragNDrop;
    m_listener = m_config->listen([this](const AppConfigState &, const AppConfigState &current) {
        m_enabled = current.config().enableDragNDrop;
        // Runs on any change of the configuration, not just of this setting; a press made before
        // it no longer leads to a drag.
        m_pressedRow = -1;
    });
}

QList<ClipboardItem> DraggableClip::dragItemsFrom(int row) const {
    QList<ClipboardItem> out;
    if (!m_view || !m_enabled) return out;
    const ClipListModel *model = m_view->clipModel();
    const ClipboardItem *pressed = model->itemAt(row);
    // A pressed item that still needs its download stops the whole drag, whereas other selected
    // ones in that state are merely left out below.
    if (!pressed || needsDownload(*pressed)) return out;
    QList<int> rows;
    if (QItemSelectionModel *selection = m_view->selectionModel()) {
        const QModelIndexList selected = selection->selectedIndexes();
        if (selected.size() > 1) {
            for (const QModelIndex &index : selected) rows << index.row();
            // With rows 5, 2 and 9 selected, a press on 5 drags 2, 5 and 9 in list order; a press
            // on 7, outside the selection, drags 7 alone.
            if (!rows.contains(row)) rows.clear();
            std::sort(rows.begin(), rows.end());
        }
    }
    if (rows.isEmpty()) rows << row;
    for (int r : std::as_const(rows)) {
        const ClipboardItem *item = model->itemAt(r);
        if (item && !needsDownload(*item)) out << *item;
    }
    return out;
}

bool DraggableClip::eventFilter(QObject *watched, QEvent *event) {
    // Looked up by its meta-object: while the view is being destroyed it is no longer a
    // ClipboardListView, and its viewport may still get events.
    ClipboardListView *view = qobject_cast<ClipboardListView *>(m_viewObject.data());
    if (!m_enabled || !view || watched != view->viewport()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressedRow = -1;
        if (mouse->button() != Qt::LeftButton) break;
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        if (index.isValid() && view->clipModel()->itemAt(index.row())) {
            m_pressedRow = index.row();
            m_pressPosition = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The button is checked again because its release may not have reached this viewport.
        if (m_pressedRow < 0 || !(mouse->buttons() & Qt::LeftButton)) break;
        // The distance is the sum of both axes: with a start distance of 10, a move by 6 and 4
        // starts the drag and one by 6 and 3 does not.
        if ((mouse->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            break;
        const int row = m_pressedRow;
        // Cleared first, since the drag blocks in its own event loop and takes the release with
        // it; a row left set could start a second drag.
        m_pressedRow = -1;
        startDrag(row);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressedRow = -1;
        break;
    default:
        break;
    }
    return false;
}

void DraggableClip::startDrag(int row) {
    const QList<ClipboardItem> items = dragItemsFrom(row);
    if (items.isEmpty()) return;
    auto *drag = new QDrag(m_view);
    drag->setMimeData(createDragItems(items));
    const qreal ratio = m_view->devicePixelRatioF();
    // The preview shows the first item in list order, which need not be the pressed one.
    drag->setPixmap(dragPreviewPixmap(items.first(), m_view->palette(), m_view->font(), ratio));
    drag->setHotSpot(QPoint(kDragPreviewSize / 2, kDragPreviewSize / 2));
    // Offers copy as the sole action, so a target cannot ask for a move. The drag object owns the
    // data, and Qt deletes it once the drag is over.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace quillet
