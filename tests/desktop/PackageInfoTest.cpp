// Package information and the device id.

#include "desktop/PackageInfo.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

namespace quillet {
namespace {

TEST(PackageInfo, DescribesThisBuild) {
    const PackageInfo info = readPackageInfo();
    EXPECT_EQ(info.appName, QStringLiteral("Quillet Clipboard"));
    EXPECT_EQ(info.packageName, QStringLiteral("quillet-clipboard"));
    // The build defines this macro as a string literal, so the expected version follows the
    // project's.
    EXPECT_EQ(info.version, QStringLiteral(QUILLET_TEST_PROJECT_VERSION));
    EXPECT_FALSE(info.buildNumber.isEmpty());
    EXPECT_TRUE(info.buildSignature.isEmpty());
    EXPECT_FALSE(info.installerStore.has_value());
    EXPECT_FALSE(osVersionText().trimmed().isEmpty());
}

// Machine ids and the ids `systemd-id128 machine-id --app-specific=3726024c3b434c2aacb68013fb389afb`
// gives for them: the raw machine id never leaves the machine.
TEST(PackageInfo, TheDeviceIdIsDerivedFromTheMachineId) {
    struct Case {
        QByteArray file;
        QString deviceId;
    };
    // The first three files spell one id in different ways: with a newline, in upper case with
    // blanks around it, and with dashes. They must give one device id, so the text is brought to
    // one form before the id is derived. The fourth is another machine.
    const Case cases[] = {
        {"0123456789abcdef0123456789abcdef\n", "cfc4b2057bef442f8f41e43c9861acd3"},
        {"  0123456789ABCDEF0123456789ABCDEF\n\n", "cfc4b2057bef442f8f41e43c9861acd3"},
        {"01234567-89ab-cdef-0123-456789abcdef", "cfc4b2057bef442f8f41e43c9861acd3"},
        {"3d1219c7c4c5404aaa1f6d2a48adfda4\n", "4f30ef495a2a4576a2d96c8e2aafcccb"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        // The same path is written anew in each round, so an id remembered from an earlier round
        // would fail the last case.
        const QString file = testsupport::writeTestFile(dir, QStringLiteral("machine-id"), c.file);
        EXPECT_EQ(readDeviceId(file), c.deviceId) << c.file.toStdString();
        EXPECT_EQ(readDeviceId(file), readDeviceId(file)) << "stable across starts";
    }
}

TEST(PackageInfo, WithoutAUsableMachineIdFileTheDeviceIdIsDerivedFromQtsOrEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // May be empty on a system without such an id, which is why both outcomes are handled below.
    const QByteArray qtId = QSysInfo::machineUniqueId().trimmed();
    // On Linux Qt reads the same kind of file; its derived id is the one a file with its text gives.
    const QString qtIdFile = testsupport::writeTestFile(dir, QStringLiteral("qt-id"), qtId);
    const QString fallback = readDeviceId(qtIdFile);
    if (qtId.isEmpty()) {
        EXPECT_TRUE(fallback.isEmpty());
    } else {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(fallback).hasMatch())
            << fallback.toStdString();
        // The derived id is in lower case, so Qt's id is lowered too; otherwise a mere difference
        // in case would pass as a derived id.
        EXPECT_NE(fallback.toLatin1(), qtId.toLower()) << "Qt's machine id is not passed on as it is";
    }
    // Each is unusable in its own way: absent, blank once trimmed, 16 digits instead of 32, a
    // final "g" that is no hex digit, and 32 zeros, which have the right form but name no machine.
    const QString files[] = {
        dir.filePath(QStringLiteral("missing")),
        testsupport::writeTestFile(dir, QStringLiteral("empty"), " \n"),
        testsupport::writeTestFile(dir, QStringLiteral("short"), "0123456789abcdef\n"),
        testsupport::writeTestFile(dir, QStringLiteral("not-hex"), "0123456789abcdef0123456789abcdeg\n"),
        testsupport::writeTestFile(dir, QStringLiteral("zero"), "00000000000000000000000000000000\n"),
        dir.path(), // a folder is no machine id
    };
    // Comparing with the fallback works on systems with and without a Qt id: both sides are then
    // the derived id or both are empty.
    for (const QString &file : files) EXPECT_EQ(readDeviceId(file), fallback) << file.toStdString();
}

} // namespace
} // namespace quillet
