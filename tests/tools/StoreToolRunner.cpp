/*
 * Starts the built quillet-store as a child process, waits for it to end and hands back its exit
 * code and both output streams; a failed start or a crash is reported as a failure of the running
 * test.
 */
#include "StoreToolRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

namespace quillet::testsupport {

QList<QByteArray> ToolRun::lines() const {
    QList<QByteArray> result = out.split('\n');
    // Output that ends in a newline splits into one piece too many: "a\n" gives "a" and "". Empty
    // output ends up as no lines.
    if (!result.isEmpty() && result.last().isEmpty()) result.removeLast();
    return result;
}

QProcessEnvironment isolatedEnvironment(const QString &root) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QUILLET_DATA_DIR"));
    const QDir dir(root);
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("xdg-data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("xdg-config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("xdg-cache")));
    return environment;
}

ToolRun runStoreTool(const QStringList &arguments, const QProcessEnvironment &environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLET_STORE_TOOL), arguments);
    ToolRun run;
    if (!process.waitForStarted(-1)) {
        ADD_FAILURE() << "quillet-store did not start: " << process.errorString().toStdString();
        return run;
    }
    // Gives the tool end-of-file on stdin, so that reading it cannot block the unlimited wait
    // below.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) ADD_FAILURE() << "quillet-store crashed";
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace quillet::testsupport
