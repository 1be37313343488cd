/*
 * Defines the preview's route, opens it by pushing an item's local id as text, and turns that text
 * back into a number when the page is built.
 */
#include "PreviewRoute.h"

#include "base/router/AppRoutes.h"
#include "base/router/Router.h"

namespace quillet {

RouteDefinition previewRoute() {
    RouteDefinition route = pageRoute(QStringLiteral("/preview/:id"), routes::preview);
    route.redirect = requireNumericId;
    route.dialog = true;
    return route;
}

void openItemPreview(Router *router, const ClipboardItem &item) {
    // The route carries nothing but the id, so an unpersisted item is not pushed.
    if (!router || !item.isPersisted()) return;
    router->push(routes::preview, {{QStringLiteral("id"), QString::number(item.id)}});
}

QWidget *buildPreviewRoutePage(const RouteMatch &match, PreviewServices services) {
    bool ok = false;
    const qint64 id = match.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    if (!ok) return nullptr;
    return new PreviewRoutePage(id, std::move(services));
}

} // namespace quillet
