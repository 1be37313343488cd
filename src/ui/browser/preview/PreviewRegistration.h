#pragma once

namespace quillet {

class AppRegistry;

// The preview feature: the page of the route "preview/:id".
void registerPreview(AppRegistry &registry);

} // namespace quillet
