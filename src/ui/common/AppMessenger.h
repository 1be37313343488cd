#pragma once

#include "Snackbar.h"
#include "SnackbarHandle.h"

#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace quillet {

class Failure;
class SnackbarHost;

// The one key through which code without a view of its own reaches the application's
// snackbar messenger. The application view hands its host to it (SnackbarHost::install).
class AppMessengerKey {
public:
    SnackbarHost *messenger() const;
    // The window the messenger shows its bars in, or null.
    QWidget *context() const;

    void setMessenger(SnackbarHost *host);
    // Forgets the messenger when it is `host`.
    void clear(SnackbarHost *host);

private:
    QPointer<SnackbarHost> m_host;
};

extern AppMessengerKey appMessengerKey;

// Shows `snackbar` through the app's messenger, in place of the bar on screen when
// `hideCurrent` (see SnackbarQueue::replaceCurrent). None when there is no messenger; then
// nothing is shown.
std::optional<SnackbarHandle> presentSnackbar(Snackbar snackbar, bool hideCurrent);

// Builds the bar for the messenger's window width (see buildAppSnackbar) and presents it.
// Without a messenger nothing is shown and the handle is a closed one.
SnackbarHandle showAppSnackbar(const QString &text, SnackbarOptions options = {});

// Dismisses the bar on screen, if there is a messenger.
void hideCurrentSnackbar();

// Where showFailureSnackbar puts its bar.
enum class FailureSnackbarPlace {
    // In place of the bar on screen (see SnackbarQueue::replaceCurrent).
    replaceCurrent,
    // Behind the bars on screen and waiting, so each of them is read first; when one of them
    // tells of this very failure already, nothing more is shown and the handle is that bar's.
    afterCurrent,
};

// Shows the failure's message for 4 s with an error icon, in place of the bar on screen
// unless asked otherwise. Without a messenger nothing is shown and the handle is a closed one.
SnackbarHandle showFailureSnackbar(const Failure &failure,
                                   FailureSnackbarPlace place = FailureSnackbarPlace::replaceCurrent);

} // namespace quillet
