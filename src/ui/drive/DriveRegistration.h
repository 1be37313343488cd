#pragma once

namespace quillet {

class AppRegistry;

// The cloud drive's connection: the credentials data source, the set-up holder and the
// "drive-connect" page that takes the consent's answer.
void registerDrive(AppRegistry &registry);

} // namespace quillet
