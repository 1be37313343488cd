#pragma once

namespace quillet {

class AppRegistry;

// Every feature adds its services, pages and root listeners, in order. A new feature is a
// folder with its registration function and one line in this list.
void registerFeatures(AppRegistry &registry);

} // namespace quillet
