#pragma once

// A home of its own for a test or a program it starts: HOME, the XDG folders (the runtime
// folder created readable by the user only) and the data folder, all below one folder, so
// nothing lands in the real home.

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>

namespace quillet::testsupport {

inline QList<QPair<QString, QString>> privateHomeVariables(const QString &root) {
    const QDir home(root);
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return {
        {QStringLiteral("HOME"), root},
        {QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config"))},
        {QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache"))},
        {QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share"))},
        {QStringLiteral("XDG_RUNTIME_DIR"), runtime},
        {QStringLiteral("QUILLET_DATA_DIR"), home.filePath(QStringLiteral("data"))},
    };
}

// For this process.
inline void usePrivateHome(const QString &root) {
    for (const auto &[name, value] : privateHomeVariables(root)) qputenv(name.toUtf8().constData(), value.toUtf8());
}

// For a program to start.
inline void addPrivateHome(QProcessEnvironment &environment, const QString &root) {
    for (const auto &[name, value] : privateHomeVariables(root)) environment.insert(name, value);
}

} // namespace quillet::testsupport
