/*
 * Takes drags from other programs over a wrapped widget and stores what is dropped. The widget
 * passes its drag events to a state object with two flags, hovering and processing; a change of
 * either emits a signal, from which the widget makes or removes its overlay. A drop runs in two
 * stages: its data is read while the event still lives, then a coroutine converts it and hands the
 * result to the holder. Processing is set before the first stage and cleared after the second, and
 * drops in between are turned away.
 */
#include "ClipboardDropZone.h"

#include "DropZoneOverlay.h"
#include "clipboard/ClipboardLog.h"
#include "clipboard/DropItems.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "ui/common/Snackbars.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QVBoxLayout>

#include <exception>

namespace quillet {

ClipboardDropZoneState::ClipboardDropZoneState(std::shared_ptr<OfflinePersistanceHolder> persistance, QObject *parent)
    : QObject(parent), m_persistance(std::move(persistance)) {}

QString ClipboardDropZoneState::tooManyItemsText() {
    return QCoreApplication::translate("ClipboardDropZone", "Maximum %1 drop items are allowed at once.")
        .arg(kMaxDropItems);
}

bool ClipboardDropZoneState::acceptsDrop(const QMimeData &data) { return !isOwnDrag(data); }

void ClipboardDropZoneState::setHovering(bool on) {
    // Every mouse move of a drag ends up here; without this return each one would emit the signal
    // and run the overlay's rebuild.
    if (m_hovering == on) return;
    m_hovering = on;
    emit changed();
}

void ClipboardDropZoneState::setProcessing(bool on) {
    if (m_processing == on) return;
    m_processing = on;
    emit changed();
}

void ClipboardDropZoneState::onDropEnter(const QMimeData &data) {
    if (acceptsDrop(data)) setHovering(true);
}

Qt::DropAction ClipboardDropZoneState::onDropOver(const QMimeData &data, Qt::DropActions allowed) {
    if (m_processing) return Qt::IgnoreAction;
    if (!(allowed & Qt::CopyAction)) return Qt::IgnoreAction;
    // Set on moves as well as on entering, so a drag that stays over the zone hovers again after
    // something else cleared the flag.
    if (acceptsDrop(data)) setHovering(true);
    return Qt::CopyAction;
}

void ClipboardDropZoneState::onDropLeave() { setHovering(false); }

// An ordinary function and not a coroutine, so the reference to the drop's data is not kept in a
// frame that outlives the event. A drop while another is processed gets a task that has already
// finished.
QCoro::Task<void> ClipboardDropZoneState::onPerformDrop(const QMimeData &data) {
    if (m_processing) return []() -> QCoro::Task<void> { co_return; }();
    setProcessing(true);
    DropPairs pairs;
    // Reading belongs to the drop as much as storing: whatever fails here ends this drop, and
    // the zone takes the next one.
    try {
        // A card of ours is not stored again.
        if (acceptsDrop(data)) {
            // Copied out of the drop's data now: it is gone once the drop's event ends.
            const QList<std::shared_ptr<ClipboardReader>> readers = dropItemReaders(data);
            pairs = chooseDropFormats(readers);
            // The message does not stop the drop. With the limit of 5, six readers bring it up and
            // five do not.
            if (readers.size() > kMaxDropItems) showAppSnackbar(tooManyItemsText());
        }
    } catch (const std::exception &error) {
        qCCritical(clipboardLog) << "The drop could not be read:" << error.what();
        // Matters when the failure came after the formats were chosen, as from the snackbar: the
        // drop is then not stored at all.
        pairs.clear();
    } catch (...) {
        qCCritical(clipboardLog) << "The drop could not be read";
        pairs.clear();
    }
    // Called with empty pairs too, since clearing the processing flag is left to it; skipping the
    // call would make the zone refuse later drops.
    return storeDrop(std::move(pairs));
}

QCoro::Task<void> ClipboardDropZoneState::storeDrop(DropPairs pairs) {
    // The zone can be deleted while the conversion is awaited. The QPointer tells so afterwards,
    // and the copied shared pointer keeps the holder alive, so the converted contents are stored
    // even then.
    QPointer<ClipboardDropZoneState> self(this);
    std::shared_ptr<OfflinePersistanceHolder> persistance = m_persistance;
    try {
        if (persistance && !pairs.isEmpty()) {
            const CapturedContents contents = co_await persistance->monitor().convertDropItems(std::move(pairs));
            // Not waited for: a failed store shows as the holder's error state.
            persistance->addCapturedContents(contents, true);
        }
    } catch (const std::exception &error) {
        qCCritical(clipboardLog) << "The drop could not be stored:" << error.what();
    } catch (...) {
        qCCritical(clipboardLog) << "The drop could not be stored";
    }
    if (!self) co_return;
    setProcessing(false);
    setHovering(false);
}

ClipboardDropZone::ClipboardDropZone(QWidget *child, std::shared_ptr<OfflinePersistanceHolder> persistance,
                                     QWidget *parent)
    : QWidget(parent), m_state(new ClipboardDropZoneState(std::move(persistance), this)), m_child(child) {
    setObjectName(QStringLiteral("ClipboardDropZone"));
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
    connect(m_state, &ClipboardDropZoneState::changed, this, &ClipboardDropZone::rebuild);
}

// Null when there was no child or it was deleted elsewhere. Otherwise the child ends up without a
// parent, and the caller has to own it.
QWidget *ClipboardDropZone::takeChild() {
    QWidget *child = m_child;
    if (child) {
        layout()->removeWidget(child);
        child->setParent(nullptr);
    }
    m_child = nullptr;
    return child;
}

void ClipboardDropZone::rebuild() {
    const bool wanted = m_state->isHovering();
    if (!wanted) {
        delete m_overlay;
        return;
    }
    // An overlay gets its processing state at construction, so it is replaced when that state
    // flips and kept otherwise. Deleting it also nulls the QPointer, which the checks here rely
    // on.
    if (m_overlay && m_overlay->isProcessing() == m_state->isProcessing()) return;
    delete m_overlay;
    m_overlay = new DropZoneOverlay(m_state->isProcessing(), this);
    // The overlay is not in the layout: its geometry is set by hand here and again on each resize,
    // and raising it puts it above the child.
    m_overlay->setGeometry(rect());
    m_overlay->show();
    m_overlay->raise();
}

void ClipboardDropZone::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_overlay) m_overlay->setGeometry(rect());
}

void ClipboardDropZone::dragEnterEvent(QDragEnterEvent *event) {
    const QMimeData *data = event->mimeData();
    if (!data) return;
    m_state->onDropEnter(*data);
    const Qt::DropAction action = m_state->onDropOver(*data, event->possibleActions());
    if (action == Qt::IgnoreAction) {
        // A refused drag gets no leave event from the toolkit: the overlay goes now.
        m_state->onDropLeave();
        event->ignore();
        return;
    }
    // Sets copy explicitly instead of taking the proposed action, so a source that proposes a move
    // is not told to remove its data.
    event->setDropAction(action);
    event->accept();
}

void ClipboardDropZone::dragMoveEvent(QDragMoveEvent *event) {
    const QMimeData *data = event->mimeData();
    const Qt::DropAction action = data ? m_state->onDropOver(*data, event->possibleActions()) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void ClipboardDropZone::dragLeaveEvent(QDragLeaveEvent *event) {
    m_state->onDropLeave();
    event->accept();
}

void ClipboardDropZone::dropEvent(QDropEvent *event) {
    const QMimeData *data = event->mimeData();
    if (!data) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Started without waiting; the data is read before this returns.
    m_state->onPerformDrop(*data);
}

} // namespace quillet
