#pragma once

#include "model/state/StateHolder.h"
#include "model/state/SyncManagerState.h"

#include <functional>
#include <memory>

namespace quillet {

class AuthHolder;
class OfflinePersistanceHolder;

// What the main action buttons of the page frame act on. Everything is optional: a button
// whose action is missing does nothing when pressed, a missing sync state shows the sync
// button as not available, and without an auth holder the app counts as signed in with an
// account (the sync button is shown).
struct FrameActions {
    // The paste button: capture the system clipboard now.
    std::function<void()> paste;
    // Tells the sync button whether the app runs in the local mode, where it is absent.
    std::shared_ptr<AuthHolder> auth;
    // The pull sync state that the sync button shows.
    std::shared_ptr<StateHolder<SyncManagerState>> syncState;
    // The sync button: a manual sync with feedback.
    std::function<void()> sync;
    // The create-collection button; without one it opens the editor for a new collection.
    std::function<void()> createCollection;
};

// The paste action over the offline persistence holder: `pasteClipboardIntoApp`, started
// without waiting.
std::function<void()> pasteClipboardAction(std::shared_ptr<OfflinePersistanceHolder> holder);

} // namespace quillet
