#pragma once

namespace quillet {

class AppRegistry;

// The search feature: a new search for every visit and the search page.
void registerSearch(AppRegistry &registry);

} // namespace quillet
