#pragma once

#include "PreviewPage.h"
#include "base/router/RouteMatch.h"

namespace quillet {

class Router;

// Opens the preview of the item: pushes "preview/:id" with its local id.
void openItemPreview(Router *router, const ClipboardItem &item);

// The page of the route "preview/:id" for the id in `match`; null for an id that is no number.
// The services' `close` pops the route.
QWidget *buildPreviewRoutePage(const RouteMatch &match, PreviewServices services);

} // namespace quillet
