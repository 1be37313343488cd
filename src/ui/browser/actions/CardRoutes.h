#pragma once

#include "CardActions.h"
#include "model/state/PersistenceStates.h"
#include "model/state/StateHolder.h"

#include <memory>

namespace quillet {

class Router;
class ServiceLocator;

// The card menu's entries that lead elsewhere: "Preview & Edit" opens the item's preview on
// `router`, and "Change Collection" the collection chooser when the collections feature is
// registered in `locator`, and an encrypted card its decryption when the encryptor is;
// and the cloud item actions (addCloudItemActions).
void addCardRoutes(CardActions &actions, ServiceLocator &locator, Router *router);

// With the cloud persistence registered, the download, the delete and the "Sync" of an item
// go through it.
void addCloudItemActions(CardActions &actions, ServiceLocator &locator);

// The cloud persistence holder's states for a page that shows cards; none when it is not
// registered.
std::shared_ptr<StateHolder<CloudPersistanceState>> cloudStates(ServiceLocator &locator);

} // namespace quillet
