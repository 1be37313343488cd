#pragma once

namespace quillet {

class AppRegistry;

// The pull sync: its repository, the sync manager (built here, so its worker starts at once),
// the device-time check over the time server, and the reachability source.
// Needs the account (AuthHolder) registered before it.
void registerSync(AppRegistry &registry);

} // namespace quillet
