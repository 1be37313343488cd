#pragma once

namespace quillet {

class AppRegistry;

// The window modes: a holder of the compact and pin-to-top modes, when there is a main window.
void registerWindowModes(AppRegistry &registry);

} // namespace quillet
