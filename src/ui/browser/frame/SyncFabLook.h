#pragma once

#include "base/icons/AppIcon.h"
#include "model/state/SyncManagerState.h"

#include <QString>

namespace quillet {

// What the sync button shows for a pull sync state.
struct SyncFabLook {
    QString text;
    // A pass runs: a busy indicator instead of the glyph, and the button cannot be pressed.
    bool busy = false;
    // The glyph while not busy.
    IconId icon = IconId::syncDisabled;
    // The text, " • " and "ctrl + R".
    QString tooltip() const;
};

SyncFabLook syncFabLook(const SyncManagerState &state);

} // namespace quillet
