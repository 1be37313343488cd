#pragma once

namespace quillet {

class AppRegistry;

// The vault: a new VaultHolder at each look-up, over the platform's save and open dialogs.
void registerVault(AppRegistry &registry);

} // namespace quillet
