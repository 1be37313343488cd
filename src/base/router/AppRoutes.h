#pragma once

#include "base/router/RouteMatch.h"
#include "base/router/RouteTable.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillet {

// The names of the app's routes; navigation goes by these names only.
namespace routes {
inline const QString splash = QStringLiteral("splash");
inline const QString login = QStringLiteral("login");
inline const QString driveConnect = QStringLiteral("drive-connect");
inline const QString resetPassword = QStringLiteral("reset-password");
inline const QString accountDetails = QStringLiteral("account-details");
inline const QString preview = QStringLiteral("preview");
inline const QString home = QStringLiteral("home");
inline const QString search = QStringLiteral("search");
inline const QString collections = QStringLiteral("collections");
inline const QString collectionDetail = QStringLiteral("collection-detail");
inline const QString createEditCollection = QStringLiteral("create-edit-collection");
inline const QString settings = QStringLiteral("settings");
} // namespace routes

// Where a redirect sends a location that must not be shown; no route lives there, so the
// router shows its "Not Found" page.
inline const QString kNotFoundLocation = QStringLiteral("/not-found");

// The tabs of the shell, in the order of the navigation rail.
enum class ShellTab { home = 0, search = 1, collections = 2, settings = 3 };

// The table of every page of the app.
RouteTable appRouteTable();

// The shell's tab for a location: from its first path segment, "home" 0, "search" 1,
// "collections" 2, "settings" 3, anything else 0.
int shellTabIndex(const QString &location);

// The text as a whole number: optional sign and decimal digits within 64 bits.
std::optional<qint64> parseWholeNumber(const QString &text);

// The redirect of the routes with an "id" path parameter: to kNotFoundLocation when the id
// is not a whole number, none otherwise.
std::optional<QString> requireNumericId(const RouteMatch &match);

// The path parameter "id" as a whole number, or none.
std::optional<qint64> routeId(const RouteMatch &match);

// The scopes of a drive-connect match: its query parameter "scopes" split at every blank.
QStringList driveConnectScopes(const RouteMatch &match);

} // namespace quillet
