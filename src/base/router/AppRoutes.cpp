#include "AppRoutes.h"

#include <QUrl>

namespace quillet {

namespace {

RouteDefinition page(const QString &path, const QString &name) {
    RouteDefinition route;
    route.path = path;
    route.name = name;
    return route;
}

RouteDefinition tab(const QString &path, const QString &name, QList<RouteDefinition> children = {}) {
    RouteDefinition route = page(path, name);
    route.withoutTransition = true;
    route.children = std::move(children);
    return route;
}

} // namespace

RouteTable appRouteTable() {
    RouteDefinition driveConnect = page(QStringLiteral("/drive-connect/:code"), routes::driveConnect);
    driveConnect.requiredQuery = {QStringLiteral("scopes")};
    driveConnect.secretParameters = true;

    RouteDefinition preview = page(QStringLiteral("/preview/:id"), routes::preview);
    preview.redirect = requireNumericId;
    preview.dialog = true;

    RouteDefinition collectionDetail = page(QStringLiteral(":id"), routes::collectionDetail);
    collectionDetail.redirect = requireNumericId;
    collectionDetail.withoutTransition = true;

    // No id check here: the editor is entered with "new" or the id of an existing collection.
    RouteDefinition createEditCollection = page(QStringLiteral("write/:id"), routes::createEditCollection);
    createEditCollection.dialog = true;

    RouteDefinition shell = RouteDefinition::makeShell(
        {
            tab(QStringLiteral("/home"), routes::home),
            tab(QStringLiteral("/search"), routes::search),
            tab(QStringLiteral("/collections"), routes::collections, {collectionDetail, createEditCollection}),
            tab(QStringLiteral("/settings"), routes::settings),
        },
        shellTabIndex);

    return RouteTable({
        page(QStringLiteral("/"), routes::splash),
        page(QStringLiteral("/login"), routes::login),
        driveConnect,
        page(QStringLiteral("/reset-password"), routes::resetPassword),
        page(QStringLiteral("/account-details"), routes::accountDetails),
        preview,
        shell,
    });
}

int shellTabIndex(const QString &location) {
    QString path = location.section(u'#', 0, 0).section(u'?', 0, 0);
    const QString first = QUrl::fromPercentEncoding(path.section(u'/', 1, 1).toUtf8());
    if (first == routes::search) return int(ShellTab::search);
    if (first == routes::collections) return int(ShellTab::collections);
    if (first == routes::settings) return int(ShellTab::settings);
    return int(ShellTab::home);
}

std::optional<qint64> parseWholeNumber(const QString &text) {
    qsizetype start = 0;
    if (text.startsWith(u'-') || text.startsWith(u'+')) start = 1;
    if (start >= text.size()) return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<QString> requireNumericId(const RouteMatch &match) {
    if (parseWholeNumber(match.pathParams.value(QStringLiteral("id")))) return std::nullopt;
    return kNotFoundLocation;
}

std::optional<qint64> routeId(const RouteMatch &match) {
    return parseWholeNumber(match.pathParams.value(QStringLiteral("id")));
}

QStringList driveConnectScopes(const RouteMatch &match) {
    return match.queryParams.value(QStringLiteral("scopes")).split(u' ');
}

} // namespace quillet
