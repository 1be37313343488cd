#include "PreviewRoute.h"

#include "base/layout/CompactLayout.h"
#include "base/router/AppRoutes.h"
#include "base/router/Router.h"
#include "base/router/ShellFrame.h"

#include <QPointer>

namespace quillet {

void openItemPreview(Router *router, const ClipboardItem &item) {
    if (!router || !item.isPersisted()) return;
    router->push(routes::preview, {{QStringLiteral("id"), QString::number(item.id)}});
}

RouterView::PageBuilder previewPageBuilder(RouterView *routerView, PreviewServices services) {
    QPointer<RouterView> view(routerView);
    return [view, services](const RouteMatch &match) -> QWidget * {
        bool ok = false;
        const qint64 id = match.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
        if (!ok) return nullptr;
        const bool compact = !view || isCompactWidth(view->window()->width());
        return new PreviewRoutePage(id, compact, services);
    };
}

} // namespace quillet
