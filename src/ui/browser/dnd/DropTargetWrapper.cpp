/*
 * Moves one child widget between its own layout and a ClipboardDropZone as the setting changes,
 * without building the child anew.
 */
#include "DropTargetWrapper.h"

#include "ClipboardDropZone.h"
#include "store/settings/AppConfigHolder.h"

#include <QVBoxLayout>

namespace quillet {

DropTargetWrapper::DropTargetWrapper(QWidget *child, std::shared_ptr<AppConfigHolder> config,
                                     std::shared_ptr<OfflinePersistanceHolder> persistance, QWidget *parent)
    : QWidget(parent), m_config(std::move(config)), m_persistance(std::move(persistance)), m_child(child) {
    setObjectName(QStringLiteral("DropTargetWrapper"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
    if (!m_config) return;
    m_listener = m_config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        if (previous.config().enableDragNDrop != current.config().enableDragNDrop)
            follow(current.config().enableDragNDrop);
    });
    follow(m_config->state().config().enableDragNDrop);
}

void DropTargetWrapper::follow(bool enabled) {
    // Whether m_zone is set is the record of the current state, so a call that asks for that state
    // again does nothing.
    if (enabled == bool(m_zone) || !m_child) return;
    if (enabled) {
        layout()->removeWidget(m_child);
        m_zone = new ClipboardDropZone(m_child, m_persistance, this);
        layout()->addWidget(m_zone);
        m_child->show();
        return;
    }
    // The child leaves the zone before the delete, because a widget destroys the children it still
    // has.
    QWidget *child = m_zone->takeChild();
    delete m_zone;
    child->setParent(this);
    layout()->addWidget(child);
    // setParent() hides a widget, so it has to be shown again.
    child->show();
}

} // namespace quillet
