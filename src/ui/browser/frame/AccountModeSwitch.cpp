/*
 * Keeps both children in one layout and hides one of them, depending on whether the auth state is
 * LocalAuthenticated. The constructor reads the state once and then listens; follow() drops
 * changes that leave the mode as it was, and apply() sets the visibility.
 */
#include "AccountModeSwitch.h"

#include "cloud/auth/AuthHolder.h"

#include <QVBoxLayout>

namespace quillet {

AccountModeSwitch::AccountModeSwitch(std::shared_ptr<AuthHolder> auth, QWidget *child, QWidget *secondChild,
                                     QWidget *parent)
    : QWidget(parent), m_auth(std::move(auth)), m_child(child), m_secondChild(secondChild) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child) layout->addWidget(m_child);
    if (m_secondChild) layout->addWidget(m_secondChild);
    if (m_auth) {
        m_localMode = m_auth->state().is<AuthState::LocalAuthenticated>();
        m_listener = m_auth->listen([this](const AuthState &, const AuthState &current) { follow(current); });
    }
    // Needed without an auth holder too: m_localMode is then false and the first child shows.
    apply();
}

AccountModeSwitch::~AccountModeSwitch() = default;

QWidget *AccountModeSwitch::shownChild() const { return m_localMode ? m_secondChild.data() : m_child.data(); }

void AccountModeSwitch::follow(const AuthState &state) {
    const bool local = state.is<AuthState::LocalAuthenticated>();
    if (local == m_localMode) return;
    m_localMode = local;
    apply();
    // Sent after apply(), so receivers already find the new child in shownChild().
    Q_EMIT switched(local);
}

void AccountModeSwitch::apply() {
    if (m_child) m_child->setHidden(m_localMode);
    if (m_secondChild) m_secondChild->setHidden(!m_localMode);
    // With nothing to show the switch takes no room (nor spacing) in its parent's layout.
    setHidden(!shownChild());
}

} // namespace quillet
