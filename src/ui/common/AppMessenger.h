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

// Shows `snackbar` through the app's messenger, after dismissing the bar on screen when
// `hideCurrent`. None when there is no messenger; then nothing is shown.
std::optional<SnackbarHandle> presentSnackbar(Snackbar snackbar, bool hideCurrent);

// Builds the bar for the messenger's window width (see buildAppSnackbar) and presents it.
// Without a messenger nothing is shown and the handle is a closed one.
SnackbarHandle showAppSnackbar(const QString &text, SnackbarOptions options = {});

// Dismisses the bar on screen, if there is a messenger.
void hideCurrentSnackbar();

// Shows the failure's message for 4 s with an error icon, after dismissing the bar on
// screen. Without a messenger nothing is shown and the handle is a closed one.
SnackbarHandle showFailureSnackbar(const Failure &failure);

} // namespace quillet
