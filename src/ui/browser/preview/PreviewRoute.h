#pragma once

#include "PreviewPage.h"
#include "base/router/RouterView.h"

namespace quillet {

class Router;

// Opens the preview of the item: pushes "preview/:id" with its local id.
void openItemPreview(Router *router, const ClipboardItem &item);

// The builder of the route "preview/:id": a PreviewRoutePage for the id, compact when the
// window of `routerView` is in the compact layout (the router shows it as a full page then,
// and as a dialog otherwise). The services' `close` pops the route.
RouterView::PageBuilder previewPageBuilder(RouterView *routerView, PreviewServices services);

} // namespace quillet
