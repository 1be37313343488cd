#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QStringList>

namespace quillet::testsupport {

// What one run of the built quillet-store left behind.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // The stdout lines, without the final empty one.
    QList<QByteArray> lines() const;
};

// An environment whose home, XDG folders and data folder all lie under `root`, with
// QUILLET_DATA_DIR unset; nothing the tool does reaches the real home.
QProcessEnvironment isolatedEnvironment(const QString &root);

// Runs the tool to its end (no time limit: the test's own limit applies).
ToolRun runStoreTool(const QStringList &arguments, const QProcessEnvironment &environment);

} // namespace quillet::testsupport
