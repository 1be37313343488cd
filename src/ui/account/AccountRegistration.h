#pragma once

namespace quillet {

class AppRegistry;

// The account feature: the auth repository and holder, the splash, sign-in, password reset and
// account pages.
void registerAccount(AppRegistry &registry);

} // namespace quillet
