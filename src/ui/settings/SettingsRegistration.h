#pragma once

namespace quillet {

class AppRegistry;

// The settings feature: the settings tab's page.
void registerSettings(AppRegistry &registry);

} // namespace quillet
