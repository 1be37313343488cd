#pragma once

#include "PreviewPage.h"
#include "base/router/RouteDefinition.h"
#include "base/router/RouteMatch.h"

#include <QString>

namespace quillet {

class Router;

namespace routes {
inline const QString preview = QStringLiteral("preview");
} // namespace routes

// "/preview/:id", a dialog on a wide window; an id that is no whole number is not found.
RouteDefinition previewRoute();

// Opens the preview of the item: pushes "preview/:id" with its local id.
void openItemPreview(Router *router, const ClipboardItem &item);

// The page of the route "preview/:id" for the id in `match`; null for an id that is no number.
// The services' `close` pops the route.
QWidget *buildPreviewRoutePage(const RouteMatch &match, PreviewServices services);

} // namespace quillet
