#pragma once

#include <QString>
#include <QUrl>

namespace quillet {

// The app-link scheme the desktop hands to this program.
inline constexpr QLatin1StringView kAppLinkScheme{"clipboard"};

// A deep link as it may appear in the log: the values of the secret query and fragment items
// ("code", "state" and the tokens) and the code path of "clipboard://drive-connect/<code>" are
// replaced by "***"; everything else stays as received, percent-encoded.
QString deepLinkLogText(const QUrl &link);

} // namespace quillet
