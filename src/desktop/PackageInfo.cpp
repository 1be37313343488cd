#include "PackageInfo.h"

#include <QFile>
#include <QLocale>
#include <QSysInfo>

#ifndef QUILLET_VERSION
#error "QUILLET_VERSION must hold the project version"
#endif
#ifndef QUILLET_BUILD_NUMBER
#error "QUILLET_BUILD_NUMBER must hold the build number"
#endif

namespace quillet {

PackageInfo readPackageInfo() {
    return PackageInfo{
        .appName = QStringLiteral("Quillet Clipboard"),
        .packageName = QStringLiteral("quillet-clipboard"),
        .version = QStringLiteral(QUILLET_VERSION),
        .buildNumber = QStringLiteral(QUILLET_BUILD_NUMBER),
        .buildSignature = QString(),
        .installerStore = std::nullopt,
    };
}

QString readDeviceId(const QString &machineIdFile) {
    QFile file(machineIdFile);
    if (file.open(QIODevice::ReadOnly)) {
        // A machine id is 32 hex digits; a bounded read keeps an odd file from costing much.
        const QString id = QString::fromUtf8(file.read(4096)).trimmed();
        if (!id.isEmpty()) return id;
    }
    return QString::fromUtf8(QSysInfo::machineUniqueId()).trimmed();
}

QString osVersionText() {
    const QString pretty = QSysInfo::prettyProductName().trimmed();
    if (!pretty.isEmpty() && pretty != QLatin1String("unknown") && pretty != QLatin1String("Unknown")) return pretty;
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

QString platformLocaleName() { return QLocale::system().name(); }

} // namespace quillet
