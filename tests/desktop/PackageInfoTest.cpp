// Package information and the device id.

#include "desktop/PackageInfo.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QSysInfo>
#include <QTemporaryDir>

namespace quillet {
namespace {

TEST(PackageInfo, DescribesThisBuild) {
    const PackageInfo info = readPackageInfo();
    EXPECT_EQ(info.appName, QStringLiteral("Quillet Clipboard"));
    EXPECT_EQ(info.packageName, QStringLiteral("quillet-clipboard"));
    EXPECT_EQ(info.version, QStringLiteral(QUILLET_TEST_PROJECT_VERSION));
    EXPECT_FALSE(info.buildNumber.isEmpty());
    EXPECT_TRUE(info.buildSignature.isEmpty());
    EXPECT_FALSE(info.installerStore.has_value());
    EXPECT_FALSE(osVersionText().trimmed().isEmpty());
}

TEST(PackageInfo, TheDeviceIdIsTheTrimmedMachineId) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file =
        testsupport::writeTestFile(dir, QStringLiteral("machine-id"), "  0123456789abcdef0123456789abcdef\n\n");
    EXPECT_EQ(readDeviceId(file), QStringLiteral("0123456789abcdef0123456789abcdef"));
}

TEST(PackageInfo, WithoutAMachineIdFileTheDeviceIdIsQtsOrEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fallback = QString::fromUtf8(QSysInfo::machineUniqueId()).trimmed();
    EXPECT_EQ(readDeviceId(dir.filePath(QStringLiteral("missing"))), fallback);
    const QString empty = testsupport::writeTestFile(dir, QStringLiteral("empty"), " \n");
    EXPECT_EQ(readDeviceId(empty), fallback);
    EXPECT_EQ(readDeviceId(dir.path()), fallback); // a folder is no machine id
}

} // namespace
} // namespace quillet
