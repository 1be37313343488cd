#pragma once

#include "base/router/RouteDefinition.h"

#include <QString>

namespace quillet {

class AppRegistry;

namespace routes {
inline const QString search = QStringLiteral("search");
} // namespace routes

// The search tab "/search".
RouteDefinition searchRoute();

// The search feature: a new search for every visit and the search page.
void registerSearch(AppRegistry &registry);

} // namespace quillet
