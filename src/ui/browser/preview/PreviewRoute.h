#pragma once

#include "base/router/RouterView.h"
#include "ui/browser/actions/CardActions.h"

#include <functional>

namespace quillet {

class Router;

// Opens the preview of the item: pushes "preview/:id" with its local id.
void openItemPreview(Router *router, const ClipboardItem &item);

// The builder of the route "preview/:id": a PreviewRoutePage for the id, compact when the
// window of `routerView` is in the compact layout (the router shows it as a full page then,
// and as a dialog otherwise). `close` pops the route.
RouterView::PageBuilder previewPageBuilder(RouterView *routerView, CardActions actions, std::function<void()> close);

} // namespace quillet
