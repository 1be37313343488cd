/*
 * Picks the words a user reads for a failure by looking at its code; a code that is not singled
 * out keeps the failure's own message.
 */
#include "FailureText.h"

#include "model/Failure.h"

#include <QCoreApplication>

namespace quillet {

QString failureText(const Failure &failure) {
    const QString code = failure.code().value_or(QString());
    if (code == QLatin1String("BackendNotConfigured"))
        return QCoreApplication::translate("FailureText", "No account server is set up for this installation. Choose "
                                                          "\"Use Locally\" to keep your clipboard on this device.");
    // Compared with the code of a freshly made failure, so the test follows any change to that
    // code.
    if (code == Failure::driveNotAvailable().code())
        return failure.message() + QLatin1Char('\n') +
               QCoreApplication::translate("FailureText", "Connect it in Settings > Syncing.");
    if (code == QLatin1String("TimeoutError"))
        return QCoreApplication::translate("FailureText", "The server did not answer in time. Please try again later.");
    return failure.message();
}

Failure shownPushFailure(const Failure &failure) {
    // A failure without a code also differs from the literal and comes back unchanged.
    if (failure.code() != QStringLiteral("BackendError")) return failure;
    return Failure(
        QCoreApplication::translate("FailureText", "The server could not take the item. It stays on this device."),
        failure.code());
}

} // namespace quillet
