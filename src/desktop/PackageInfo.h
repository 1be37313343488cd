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

// This program's identifier of the device: derived from the machine id in `machineIdFile`
// (32 hex digits), else from Qt's machine id, else the empty text. The same machine always gives
// the same id, and the machine id itself cannot be learnt from it. Never throws.
QString readDeviceId(const QString &machineIdFile = QStringLiteral("/etc/machine-id"));

// The id of this program on the machine whose id is `machineId` (its 16 bytes), as the systemd
// tools compute an application-specific machine id: HMAC-SHA256 keyed with the machine id over
// our application id, the first 16 bytes marked as a version 4 UUID, as 32 lower-case hex
// digits. The empty text for an empty `machineId`.
QString appSpecificDeviceId(const QByteArray &machineId);

// The operating system's name and version for the user agent, e.g. "Debian GNU/Linux 12
// (bookworm)"; the kernel's type and version when the distribution does not say.
QString osVersionText();

// The platform's locale name for the user agent, e.g. "en_US".
QString platformLocaleName();

} // namespace quillet
