#pragma once

#include "model/Field.h"

#include <QString>
#include <QUrl>

namespace quillet {

// What an app link asks of the program, read from its host and query.
struct AppLinkAction {
    enum class Host { driveConnect, auth, other };
    Host host = Host::other;
    // "drive-connect" with a "code": the location of the drive-connect page,
    // "/drive-connect/<code>?scopes=<scope>" with both percent-encoded (no "scope": empty).
    Opt<QString> driveConnectLocation;
    // "drive-connect" with an "error": the provider's error text.
    Opt<QString> driveError;
    // "drive-connect": the "state" the consent was asked with, when the link brings one back.
    Opt<QString> consentState;
    // "auth" with a "code": the backend's one-time code.
    Opt<QString> authCode;
};

// Reads a "clipboard:" link; a link of another scheme, or an invalid one, asks for nothing
// (host `other`). Query values are taken decoded, "+" as a plus except between scopes.
AppLinkAction appLinkAction(const QUrl &link);

} // namespace quillet
