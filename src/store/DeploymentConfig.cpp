/*
 * Looks up deployment settings in the environment first, then in a JSON file that is opened again
 * for each lookup that reaches it.
 */
#include "DeploymentConfig.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillet {

QString deploymentConfigFile() {
    const QString fromEnvironment = qEnvironmentVariable("QUILLET_CONFIG_FILE");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QDir(Paths::dataFolder()).filePath(QStringLiteral("config.json"));
}

QString deploymentSetting(const QString &key) {
    const QString fromEnvironment = qEnvironmentVariable(("QUILLET_" + key.toUpper()).toUtf8().constData());
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    QFile file(deploymentConfigFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Invalid JSON, a missing member and a value that is not text all end as an empty string.
    return QJsonDocument::fromJson(file.readAll()).object().value(key).toString();
}

} // namespace quillet
