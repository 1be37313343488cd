#pragma once

#include <QString>

namespace quillet {

// The user's XDG base folders that the desktop integration writes into.
struct XdgFolders {
    QString dataHome;   // $XDG_DATA_HOME, else ~/.local/share
    QString configHome; // $XDG_CONFIG_HOME, else ~/.config

    // The folders of the running session. A variable that is unset, empty or not an absolute
    // path is ignored, as the base-directory rules ask.
    static XdgFolders current();
};

} // namespace quillet
