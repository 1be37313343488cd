#pragma once

#include "ClipboardDropZone.h"
#include "model/state/Subscription.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quillet {

class AppConfigHolder;
class OfflinePersistanceHolder;

// Holds the home page. While the setting "Drag & Drop" (enableDragNDrop) is on, the page
// lies inside a ClipboardDropZone, so drops from other programs are stored; while it is off,
// the page stands alone and the window accepts no drops.
class DropTargetWrapper : public QWidget {
    Q_OBJECT
public:
    DropTargetWrapper(QWidget *child, std::shared_ptr<AppConfigHolder> config,
                      std::shared_ptr<OfflinePersistanceHolder> persistance, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // Null while the setting is off.
    ClipboardDropZone *dropZone() const { return m_zone; }

private:
    void follow(bool enabled);

    std::shared_ptr<AppConfigHolder> m_config;
    std::shared_ptr<OfflinePersistanceHolder> m_persistance;
    QPointer<QWidget> m_child;
    QPointer<ClipboardDropZone> m_zone;
    Subscription m_listener;
};

} // namespace quillet
