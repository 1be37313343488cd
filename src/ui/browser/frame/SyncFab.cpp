#include "SyncFab.h"

#include "cloud/auth/AuthHolder.h"

#include <QEvent>
#include <QLoggingCategory>

namespace quillet {

namespace {
Q_LOGGING_CATEGORY(syncFabLog, "quillet.frame.sync")
}

SyncFab::SyncFab(std::shared_ptr<StateHolder<SyncManagerState>> syncState, std::function<void()> sync,
                 std::shared_ptr<AuthHolder> auth, QWidget *parent)
    : FloatingActionButton(Size::small, IconId::syncDisabled, parent), m_syncState(std::move(syncState)),
      m_sync(std::move(sync)), m_auth(std::move(auth)) {
    setObjectName(QStringLiteral("sync-fab"));
    if (m_syncState) {
        m_syncListener = m_syncState->listen(
            [this](const SyncManagerState &, const SyncManagerState &current) { showState(current); });
    }
    if (m_auth) {
        m_authListener = m_auth->listen([this](const AuthState &, const AuthState &current) { followAuth(current); });
        followAuth(m_auth->state());
    }
    showState(m_syncState ? m_syncState->state() : SyncManagerState());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_look.busy && m_sync) m_sync();
    });
}

SyncFab::~SyncFab() = default;

void SyncFab::showState(const SyncManagerState &state) {
    const QString before = m_look.text;
    m_look = syncFabLook(state);
    // What the button says, for whoever follows a pass in the log.
    if (m_look.text != before) qCInfo(syncFabLog).noquote() << "Sync button:" << m_look.text;
    setToolTip(m_look.tooltip());
    setAccessibleName(m_look.text);
    setGlyph(m_look.icon);
    setBusy(m_look.busy);
}

void SyncFab::followAuth(const AuthState &state) {
    m_localMode = state.is<AuthState::LocalAuthenticated>();
    setHidden(m_localMode);
}

void SyncFab::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) showState(m_syncState ? m_syncState->state() : SyncManagerState());
    FloatingActionButton::changeEvent(event);
}

} // namespace quillet
