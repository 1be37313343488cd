#pragma once

#include "FloatingActionButton.h"
#include "SyncFabLook.h"
#include "model/state/AuthState.h"
#include "model/state/StateHolder.h"
#include "model/state/Subscription.h"

#include <functional>
#include <memory>

namespace quillet {

class AuthHolder;

// The small sync button: shows the pull sync state in its glyph and tooltip, spins while a
// pass runs (and cannot be pressed then) and otherwise runs a manual sync. Absent in the
// local mode. Without a state it shows "Sync Not Available"; without an action pressing it
// does nothing.
class SyncFab : public FloatingActionButton {
    Q_OBJECT
public:
    SyncFab(std::shared_ptr<StateHolder<SyncManagerState>> syncState, std::function<void()> sync,
            std::shared_ptr<AuthHolder> auth, QWidget *parent = nullptr);
    ~SyncFab() override;

    const SyncFabLook &look() const { return m_look; }
    // Hidden in the local mode.
    bool isLocalMode() const { return m_localMode; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void showState(const SyncManagerState &state);
    void followAuth(const AuthState &state);

    std::shared_ptr<StateHolder<SyncManagerState>> m_syncState;
    std::function<void()> m_sync;
    std::shared_ptr<AuthHolder> m_auth;
    SyncFabLook m_look;
    bool m_localMode = false;
    Subscription m_syncListener;
    Subscription m_authListener;
};

} // namespace quillet
