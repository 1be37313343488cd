#include "TabPlaceholders.h"

#include "AppScaffold.h"
#include "FrameActions.h"
#include "base/registry/AppRegistry.h"
#include "base/router/AppRoutes.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "ui/browser/PasteClipboard.h"

#include <QWidget>

namespace quillet {

void registerTabPlaceholders(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    const std::pair<QString, int> tabs[] = {{routes::search, 1}, {routes::collections, 2}, {routes::settings, 3}};
    for (const auto &[route, tab] : tabs) {
        if (registry.hasPage(route)) continue;
        registry.addPage(route, [&l, tab = tab](const RouteMatch &, const PageContext &) {
            FrameActions actions;
            actions.paste = pasteClipboardAction(l.get<OfflinePersistanceHolder>());
            actions.auth = l.get<AuthHolder>();
            AppScaffold::Fields fields;
            fields.tab = tab;
            fields.body = new QWidget;
            return new AppScaffold(std::move(fields), std::move(actions));
        });
    }
}

} // namespace quillet
