#include "PackageInfo.h"

#include <QFile>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSysInfo>

#include <array>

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

namespace {

// This program's application id, the message of the derivation. Changing it changes the device
// id of every installation, so the backend would take each device for a new one.
constexpr std::array<unsigned char, 16> kApplicationId = {0x37, 0x26, 0x02, 0x4c, 0x3b, 0x43, 0x4c, 0x2a,
                                                          0xac, 0xb6, 0x80, 0x13, 0xfb, 0x38, 0x9a, 0xfb};

// The 16 bytes of a machine id written as 32 hex digits (or as a UUID with dashes); empty for
// any other text and for the all-zero id, which names no machine.
QByteArray machineIdBytes(const QByteArray &text) {
    static const QRegularExpression plain(QStringLiteral("^[0-9a-fA-F]{32}$"));
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    QString hex = QString::fromLatin1(text.trimmed());
    if (uuid.match(hex).hasMatch()) hex.remove(QLatin1Char('-'));
    if (!plain.match(hex).hasMatch()) return {};
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.count('\0') == bytes.size()) return {};
    return bytes;
}

} // namespace

QString appSpecificDeviceId(const QByteArray &machineId) {
    if (machineId.isEmpty()) return {};
    const QByteArray appId(reinterpret_cast<const char *>(kApplicationId.data()), qsizetype(kApplicationId.size()));
    QByteArray id = QMessageAuthenticationCode::hash(appId, machineId, QCryptographicHash::Sha256).left(16);
    // Marked as a random (version 4, RFC 4122 variant) UUID.
    id[6] = char((id[6] & 0x0f) | 0x40);
    id[8] = char((id[8] & 0x3f) | 0x80);
    return QString::fromLatin1(id.toHex());
}

QString readDeviceId(const QString &machineIdFile) {
    QFile file(machineIdFile);
    if (file.open(QIODevice::ReadOnly)) {
        // A machine id is 32 hex digits; a bounded read keeps an odd file from costing much.
        const QByteArray id = machineIdBytes(file.read(4096));
        if (!id.isEmpty()) return appSpecificDeviceId(id);
    }
    // Qt's id is the same hex text on Linux; elsewhere its own bytes key the derivation.
    const QByteArray qtId = QSysInfo::machineUniqueId();
    const QByteArray bytes = machineIdBytes(qtId);
    return appSpecificDeviceId(bytes.isEmpty() ? qtId.trimmed() : bytes);
}

QString osVersionText() {
    const QString pretty = QSysInfo::prettyProductName().trimmed();
    if (!pretty.isEmpty() && pretty != QLatin1String("unknown") && pretty != QLatin1String("Unknown")) return pretty;
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

QString platformLocaleName() { return QLocale::system().name(); }

} // namespace quillet
