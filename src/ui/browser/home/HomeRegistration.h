#pragma once

namespace quillet {

class AppRegistry;

// The home feature: a new clipboard list for every visit and the home page.
void registerHome(AppRegistry &registry);

} // namespace quillet
