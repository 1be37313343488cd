#pragma once

namespace quillet {

class AppRegistry;

// The account's copy of the history: the drive service ("google_drive"), the item repository of
// the backend table ("cloud") and the cloud persistence holder.
void registerCloudPersistence(AppRegistry &registry);

} // namespace quillet
