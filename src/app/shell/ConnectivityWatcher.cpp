/*
 * Turns reachability reports into snackbars and a round of reconnect tasks. The constructor
 * subscribes unless there is no auth holder or the local mode is on. Each report then goes through
 * onConnectivityChanged, where m_disconnected remembers a drop, so that only a return after one is
 * announced. The mode is read again on every report, not just at the start.
 */
#include "ConnectivityWatcher.h"

#include "cloud/auth/AuthHolder.h"
#include "cloud/sync/Reachability.h"
#include "store/settings/DeviceTimeCheck.h"
#include "ui/common/Snackbars.h"

#include <QPointer>
#include <QVBoxLayout>

#include <vector>

namespace quillet {

namespace {
// The pointer is taken by value, so the coroutine's frame keeps the checker alive while it is
// suspended.
QCoro::Task<void> checkTime(std::shared_ptr<DeviceTimeCheck> check) {
    if (check) co_await check->checkDeviceTime();
}
} // namespace

ConnectivityWatcher::ConnectivityWatcher(Services services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("ConnectivityWatcher"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!m_services.auth || isLocalMode()) return;
    if (m_services.reachability)
        m_subscription = connect(m_services.reachability.get(), &ReachabilitySource::reachabilityChanged, this,
                                 &ConnectivityWatcher::onConnectivityChanged);
    // Not awaited: a QCoro task starts when called and runs on after its handle is dropped.
    checkTime(m_services.timeCheck);
}

ConnectivityWatcher::~ConnectivityWatcher() { disconnect(m_subscription); }

void ConnectivityWatcher::setChild(QWidget *child) {
    if (child && child->parentWidget() != this) layout()->addWidget(child);
}

bool ConnectivityWatcher::isLocalMode() const { return m_services.auth->state().is<AuthState::LocalAuthenticated>(); }

void ConnectivityWatcher::onConnectivityChanged(bool connected) {
    // The auth test must come first, because isLocalMode dereferences the holder.
    if (!m_services.auth || isLocalMode()) return;
    SnackbarOptions options;
    options.hideCurrent = true;
    if (connected) {
        // A connection that never dropped is not announced.
        if (!m_disconnected) return;
        m_disconnected = false;
        onReconnectTasks();
        options.success = true;
        showAppSnackbar(tr("Internet Connected"), options);
        return;
    }
    m_disconnected = true;
    options.error = true;
    showAppSnackbar(tr("Internet Disconnected"), options);
}

QCoro::Task<void> ConnectivityWatcher::onReconnectTasks() {
    if (!m_services.auth || !m_services.auth->signedInUserId()) co_return;
    // Calling a task starts it, so all of them are under way before the first co_await. No member
    // is touched after that point.
    std::vector<QCoro::Task<void>> running;
    running.push_back(checkTime(m_services.timeCheck));
    for (const auto &task : m_services.reconnectTasks)
        if (task) running.push_back(task());
    for (auto &task : running) co_await std::move(task);
}

} // namespace quillet
