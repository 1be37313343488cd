#pragma once

#include "model/Field.h"

#include <QString>

namespace quillet {

// What the program knows about its own package; one record serves the whole process.
struct PackageInfo {
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
    QString buildSignature;
    Opt<QString> installerStore;
};

// The running build's package information.
PackageInfo readPackageInfo();

// The device's identifier: the trimmed content of `machineIdFile`, else Qt's machine id, else
// the empty text. Never throws.
QString readDeviceId(const QString &machineIdFile = QStringLiteral("/etc/machine-id"));

// The operating system's name and version for the user agent, e.g. "Debian GNU/Linux 12
// (bookworm)"; the kernel's type and version when the distribution does not say.
QString osVersionText();

// The platform's locale name for the user agent, e.g. "en_US".
QString platformLocaleName();

} // namespace quillet
