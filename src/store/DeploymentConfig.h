#pragma once

#include <QString>

namespace quillet {

// The settings of the deployment that the program is not built with: the backend's address
// and key, the web pages it links to. Each comes from the environment or from a JSON file.

// QUILLET_CONFIG_FILE, else "config.json" in the data folder.
QString deploymentConfigFile();

// The environment variable QUILLET_<KEY in upper case> when set, else the text member `key`
// of the config file; empty when neither has it.
QString deploymentSetting(const QString &key);

} // namespace quillet
