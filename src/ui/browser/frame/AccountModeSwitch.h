#pragma once

#include "model/state/AuthState.h"
#include "model/state/Subscription.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quillet {

class AuthHolder;

// Shows its child while the app is signed in with an account (or not signed in at all), and
// in the local mode the second child, or nothing when there is none. It switches only when
// the local mode begins or ends, not on every auth state. Both children belong to it.
class AccountModeSwitch : public QWidget {
    Q_OBJECT
public:
    AccountModeSwitch(std::shared_ptr<AuthHolder> auth, QWidget *child, QWidget *secondChild = nullptr,
                      QWidget *parent = nullptr);
    ~AccountModeSwitch() override;

    bool isLocalMode() const { return m_localMode; }
    // The child shown now; null in the local mode without a second child.
    QWidget *shownChild() const;
    QWidget *child() const { return m_child; }
    QWidget *secondChild() const { return m_secondChild; }

signals:
    // After the shown child changed because the local mode began or ended.
    void switched(bool localMode);

private:
    void follow(const AuthState &state);
    void apply();

    std::shared_ptr<AuthHolder> m_auth;
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_secondChild;
    bool m_localMode = false;
    Subscription m_listener;
};

} // namespace quillet
