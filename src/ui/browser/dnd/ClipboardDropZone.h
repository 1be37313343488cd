#pragma once

#include "DropZoneOverlay.h"
#include "clipboard/DropItems.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class QMimeData;

namespace quillet {

class OfflinePersistanceHolder;

// The drop zone's state and rules. Hovering: a drag that may be dropped is over the zone (a
// drag of our own cards never hovers). Processing: a drop is being converted; a drop while
// processing is ignored. A drop takes at most 5 items, each converted with one format, and
// stores what came out as added by the user (no size limit), without waiting for the store;
// with more than 5 items it says "Maximum 5 drop items are allowed at once.". Errors of a
// drop are logged and end it; processing ends after every drop.
class ClipboardDropZoneState : public QObject {
    Q_OBJECT
public:
    explicit ClipboardDropZoneState(std::shared_ptr<OfflinePersistanceHolder> persistance, QObject *parent = nullptr);

    bool isHovering() const { return m_hovering; }
    bool isProcessing() const { return m_processing; }

    // False for drag data of our own cards.
    static bool acceptsDrop(const QMimeData &data);
    void onDropEnter(const QMimeData &data);
    // The operation a drop would perform: none while processing or when the drag allows no
    // copy; otherwise copy (also for our own cards, which do not hover and are not stored).
    Qt::DropAction onDropOver(const QMimeData &data, Qt::DropActions allowed);
    void onDropLeave();
    // Reads the data before it returns (the drop's data lives only as long as its event); the
    // task ends when the drop's contents were converted and handed to the store.
    QCoro::Task<void> onPerformDrop(const QMimeData &data);

    // The text of the limit's snackbar.
    static QString tooManyItemsText();

signals:
    void changed();

private:
    QCoro::Task<void> storeDrop(DropPairs pairs);
    void setHovering(bool on);
    void setProcessing(bool on);

    std::shared_ptr<OfflinePersistanceHolder> m_persistance;
    bool m_hovering = false;
    bool m_processing = false;
};

// A view that accepts files, images, text and links dropped from other programs onto its
// child and lays DropZoneOverlay over the whole zone while a drag hovers.
class ClipboardDropZone : public QWidget {
    Q_OBJECT
public:
    ClipboardDropZone(QWidget *child, std::shared_ptr<OfflinePersistanceHolder> persistance, QWidget *parent = nullptr);

    ClipboardDropZoneState &state() { return *m_state; }
    QWidget *child() const { return m_child; }
    // Takes the child back out (it is not deleted with the zone then).
    QWidget *takeChild();
    // Null while nothing hovers.
    DropZoneOverlay *overlay() const { return m_overlay; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    ClipboardDropZoneState *m_state;
    QPointer<QWidget> m_child;
    QPointer<DropZoneOverlay> m_overlay;
};

} // namespace quillet
