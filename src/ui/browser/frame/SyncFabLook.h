#pragma once

#include "FrameIcons.h"
#include "model/state/SyncManagerState.h"

#include <QString>

namespace quillet {

// What the sync button shows for a pull sync state.
struct SyncFabLook {
    QString text;
    // A pass runs: a busy indicator instead of the glyph, and the button cannot be pressed.
    bool busy = false;
    // The glyph while not busy.
    FrameIcon icon = FrameIcon::syncDisabled;
    // The text, " • " and "ctrl + R".
    QString tooltip() const;
};

SyncFabLook syncFabLook(const SyncManagerState &state);

} // namespace quillet
