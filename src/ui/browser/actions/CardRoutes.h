#pragma once

#include "CardActions.h"

namespace quillet {

class Router;
class ServiceLocator;

// The card menu's entries that lead elsewhere: "Preview & Edit" opens the item's preview on
// `router`, and "Change Collection" the collection chooser when the collections feature is
// registered in `locator`, and an encrypted card its decryption when the encryptor is.
void addCardRoutes(CardActions &actions, ServiceLocator &locator, Router *router);

} // namespace quillet
