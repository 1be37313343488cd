/*
 * Routes snackbars to the queue of the registered host. appMessengerKey holds that host weakly and
 * each function looks it up anew, so a call made before a host is set or after it is destroyed
 * shows nothing. The text and failure functions build a bar for the host's window width and leave
 * it to presentSnackbar to replace the current bar or queue the new one.
 */
#include "AppMessenger.h"

#include "SnackbarHost.h"
#include "UiCommonLog.h"
#include "model/Failure.h"

namespace quillet {

AppMessengerKey appMessengerKey;

SnackbarHost *AppMessengerKey::messenger() const { return m_host.data(); }

QWidget *AppMessengerKey::context() const { return m_host ? m_host->window() : nullptr; }

void AppMessengerKey::setMessenger(SnackbarHost *host) { m_host = host; }

void AppMessengerKey::clear(SnackbarHost *host) {
    // A host that clears itself after another has been set does not remove its successor.
    if (m_host == host) m_host = nullptr;
}

std::optional<SnackbarHandle> presentSnackbar(Snackbar snackbar, bool hideCurrent) {
    SnackbarHost *host = appMessengerKey.messenger();
    if (!host) return std::nullopt;
    if (hideCurrent) return host->queue().replaceCurrent(std::move(snackbar));
    return host->queue().enqueue(std::move(snackbar));
}

SnackbarHandle showAppSnackbar(const QString &text, SnackbarOptions options) {
    SnackbarHost *host = appMessengerKey.messenger();
    if (!host) {
        qCDebug(uiCommonLog) << "No snackbar messenger yet; a snackbar was not shown";
        return SnackbarHandle();
    }
    Snackbar bar = buildAppSnackbar(text, options, host->windowWidth());
    return presentSnackbar(std::move(bar), options.hideCurrent).value_or(SnackbarHandle());
}

void hideCurrentSnackbar() {
    if (SnackbarHost *host = appMessengerKey.messenger()) host->queue().hideCurrent();
}

SnackbarHandle showFailureSnackbar(const Failure &failure, FailureSnackbarPlace place) {
    SnackbarHost *host = appMessengerKey.messenger();
    if (!host) {
        qCDebug(uiCommonLog) << "No snackbar messenger yet; a failure snackbar was not shown";
        return SnackbarHandle();
    }
    const bool after = place == FailureSnackbarPlace::afterCurrent;
    // Only the waiting place looks for an earlier bar of the same failure; the replacing one
    // builds a new bar each time.
    if (after)
        if (const std::optional<SnackbarHandle> shown = host->queue().barOf(failure)) return *shown;
    Snackbar bar = buildFailureSnackbar(failure, host->windowWidth());
    return presentSnackbar(std::move(bar), !after).value_or(SnackbarHandle());
}

} // namespace quillet
