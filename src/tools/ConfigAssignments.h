#pragma once

#include "model/AppConfig.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace quillet::storetool {

// The settings changes of one set-config run, read from key=value arguments.
struct ConfigAssignments {
    QStringList keys; // in the order given
    QList<std::function<void(AppConfig &)>> changes;

    void applyTo(AppConfig &config) const {
        for (const auto &change : changes) change(config);
    }
};

// Reads every argument before anything is written. Throws UsageError for a missing "=",
// an unknown or repeated setting, or a value the setting does not accept.
ConfigAssignments parseConfigAssignments(const QStringList &arguments);

// One line per setting, "key=what it accepts", in the settings' order.
QStringList configKeyUsage();
// Every setting set-config accepts: each stored AppConfig field.
QStringList configKeys();

} // namespace quillet::storetool
