#pragma once

namespace quillet {

class AppRegistry;

// The search, collections and settings tabs that no feature has given a page yet show their
// frame with an empty body. Registered last, so that it only fills the gaps.
void registerTabPlaceholders(AppRegistry &registry);

} // namespace quillet
