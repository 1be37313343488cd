#pragma once

#include "model/state/AppConfigState.h"
#include "model/state/PersistenceStates.h"
#include "model/state/Subscription.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace quillet {

class AppConfigHolder;
class AppRegistry;
class OfflinePersistanceHolder;

// Whether a saved item goes on to the backend: a new or wholly changed item (no field list)
// always does; a copy back only on every tenth copy.
bool shouldSyncSavedItem(const Opt<QStringList> &updatedFields, const ClipboardItem &item);

// Whether a settings change concerns the services: the sync interval, the vault key, automatic
// encryption or the clock flag. Everything else (switching sync on or off included) does not.
bool configChangeNeedsAction(const AppConfigState &previous, const AppConfigState &next);

// Adds the root listeners below to the registry.
void registerRootListeners(AppRegistry &registry);

// The wiring between the long-lived holders: a changed setting reaches the services, a failed
// save reaches the user. Each listener acts on the states emitted after it was installed.
class RootListeners : public QObject {
    Q_OBJECT
public:
    RootListeners(std::shared_ptr<AppConfigHolder> config, std::shared_ptr<OfflinePersistanceHolder> offline,
                  QObject *parent = nullptr);
    ~RootListeners() override;

    // What a settings change that needs action does, in order.
    QCoro::Task<void> applyConfigToServices(AppConfigState state);

private:
    void onOfflineState(const OfflinePersistanceState &state);

    std::shared_ptr<AppConfigHolder> m_config;
    std::shared_ptr<OfflinePersistanceHolder> m_offline;
    Subscription m_configListener;
    Subscription m_offlineListener;
};

} // namespace quillet
