/*
 * Turns a link into a plain record of what it asks for, without acting on it. The scheme is
 * checked first, then the host picks which query items are read; an unknown host leaves the record
 * at its defaults.
 */
#include "AppLinkRoute.h"

#include "DeepLinkText.h"

#include <QUrlQuery>

namespace quillet {

namespace {

// Keeps an absent item apart from an empty one: "error=" gives an empty text, no "error" gives
// none.
Opt<QString> queryValue(const QUrlQuery &query, const QString &key) {
    if (!query.hasQueryItem(key)) return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

QString encoded(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

AppLinkAction appLinkAction(const QUrl &link) {
    AppLinkAction action;
    if (!link.isValid() || link.scheme().compare(kAppLinkScheme, Qt::CaseInsensitive) != 0) return action;
    const QString host = link.host().toLower();
    const QUrlQuery query(link);
    if (host == QLatin1String("drive-connect")) {
        action.host = AppLinkAction::Host::driveConnect;
        if (const Opt<QString> code = queryValue(query, QStringLiteral("code")); code && !code->isEmpty()) {
            // Scopes are blank-separated; a form-encoded "+" between them is a blank too.
            const QString scope = queryValue(query, QStringLiteral("scope"))
                                      .value_or(QString())
                                      .replace(QLatin1Char('+'), QLatin1Char(' '));
            // With code "a/b" and scope "x+y" the location is "/drive-connect/a%2Fb?scopes=x%20y";
            // encoding the slash keeps the code a single path segment.
            action.driveConnectLocation =
                QStringLiteral("/drive-connect/") + encoded(*code) + QStringLiteral("?scopes=") + encoded(scope);
        }
        // Read whether or not there is a code, so a refused consent still brings its state back.
        action.driveError = queryValue(query, QStringLiteral("error"));
        action.consentState = queryValue(query, QStringLiteral("state"));
    } else if (host == QLatin1String("auth")) {
        action.host = AppLinkAction::Host::auth;
        if (const Opt<QString> code = queryValue(query, QStringLiteral("code")); code && !code->isEmpty())
            action.authCode = code;
    }
    return action;
}

} // namespace quillet
