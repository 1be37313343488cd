/*
 * Turns whatever was thrown into a Failure and builds the program's fixed and parameterised
 * failures. fromError() rethrows the stored exception and lets an ordered list of catch clauses
 * choose the message and code, down to values that are no exception class at all. Socket trouble
 * ends in the shared noInternet() instance, so callers can compare against it, while other errors
 * get newly built data. Copies of a Failure share one immutable Data block, and that block's
 * address is what equality and hashing use.
 */
#include "Failure.h"

#include "Errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace quillet {

Failure::Failure(QString message, std::optional<QString> code)
    : m_data(std::make_shared<const Data>(Data{std::move(message), std::move(code)})) {}

QString Failure::toString() const {
    return QStringLiteral("Failure(message: ") + message() + QStringLiteral(", code: ") + valueText(code()) +
           QLatin1Char(')');
}

namespace {

// The demangler allocates its result with malloc, so it is released with free() after being copied
// into the QString. If demangling fails the raw type name is used, and freeing the null pointer
// does nothing.
QString demangled(const std::type_info &type) {
    int status = 0;
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString out = status == 0 && name ? QString::fromUtf8(name) : QString::fromLatin1(type.name());
    std::free(name);
    return out;
}

} // namespace

// Handlers are tried from top to bottom, so derived classes must stay above their bases: with
// Error first, a SocketError would keep its own message and never become noInternet().
Failure Failure::fromError(const std::exception_ptr &error) {
    if (!error) return Failure(QStringLiteral("Unknown error"), QStringLiteral("Error"));
    try {
        std::rethrow_exception(error);
    } catch (const Failure &f) {
        // The copy shares the caught failure's data, so it still equals the original, including
        // when that was one of the shared constants.
        return f;
    } catch (const SocketError &) {
        return noInternet();
    } catch (const NetworkClientError &e) {
        if (e.socketCause()) return noInternet();
        return Failure(e.message(), e.typeName());
    } catch (const Error &e) {
        return Failure(e.message(), e.typeName());
    } catch (const std::exception &e) {
        // typeid on the reference gives the dynamic type: a std::runtime_error("x") becomes
        // message "x" with code "std::runtime_error".
        return Failure(QString::fromUtf8(e.what()), demangled(typeid(e)));
    } catch (const QString &text) {
        return Failure(text, QStringLiteral("String"));
    } catch (const std::string &text) {
        return Failure(QString::fromStdString(text), QStringLiteral("String"));
    } catch (const char *text) {
        return Failure(QString::fromUtf8(text), QStringLiteral("String"));
    } catch (int value) {
        // No message of its own: the value's text form stands in.
        return Failure(QString::number(value), QStringLiteral("int"));
    } catch (...) {
        // The runtime still knows the type of a value that no handler above names. A thrown double
        // gives the message "Instance of 'double'" and the code "double".
        const std::type_info *type = abi::__cxa_current_exception_type();
        const QString name = type ? demangled(*type) : QStringLiteral("unknown");
        return Failure(QStringLiteral("Instance of '") + name + QLatin1Char('\''), name);
    }
}

// The function-local static is built once, on the first call, and every later call returns that
// object. This keeps comparisons with a constant true, as equality looks at identity and not at
// text.
#define QUILLET_CONSTANT_FAILURE(fn, msg, code)                                                                        \
    const Failure &Failure::fn() {                                                                                     \
        static const Failure instance(QStringLiteral(msg), QStringLiteral(code));                                      \
        return instance;                                                                                               \
    }

QUILLET_CONSTANT_FAILURE(noInternet, "No internet connection", "no_internet")
QUILLET_CONSTANT_FAILURE(notLoggedIn, "Not logged in", "not_logged_in")
QUILLET_CONSTANT_FAILURE(syncNotEnabled, "Sync is not enabled", "sync-not-enabled")
QUILLET_CONSTANT_FAILURE(fileSyncNotEnabled, "File and Media Sync is not enabled", "file-sync-not-enabled")
QUILLET_CONSTANT_FAILURE(autoUploadRestriction, "Auto upload is disabled for files over the limit.",
                         "auto-upload-restriction")
QUILLET_CONSTANT_FAILURE(autoCopyRestriction, "Auto copy is disabled for files over the limit",
                         "auto-copy-restrictions")
QUILLET_CONSTANT_FAILURE(copyPaused, "Copying is paused!", "copy-paused")
QUILLET_CONSTANT_FAILURE(driveNotAvailable, "Google Drive is not available.", "gdrive_not_available")
QUILLET_CONSTANT_FAILURE(driveTimeout, "timeout", "gd-timeout")
QUILLET_CONSTANT_FAILURE(drivePermissionNotGranted, "Permission not granted!", "drive-perm-not-granted")
QUILLET_CONSTANT_FAILURE(driveCodeIssue, "Failed to connect, please try again later!", "gcode-issue")

Failure Failure::frequentSyncRequest(qint64 seconds) {
    // Each call builds a distinct failure, so two of them never compare equal; recognise this one
    // with hasCode().
    return Failure(QStringLiteral("Too frequent request. Try after %1 seconds").arg(seconds),
                   QStringLiteral("frequent-sync-request"));
}

Failure Failure::vaultNotSetUp(const QString &localizedMessage) {
    return Failure(localizedMessage, QStringLiteral("e2ee-no-setup"));
}

Failure Failure::driveSetupFailed(const QString &errorText) {
    return Failure(QStringLiteral("Failed to setup drive."), errorText);
}

} // namespace quillet
