#pragma once

#include "StoreToolRunner.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quillet::testsupport {

// A fresh temporary folder with the database folder `data` inside it, and the built tool
// run against that folder.
class StoreToolTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    QString dataDir() const { return root.filePath(QStringLiteral("data")); }
    QString databaseFile() const { return QDir(dataDir()).filePath(QStringLiteral("Quillet-Clipboard-DB.sqlite")); }

    // Runs the tool with --data-dir pointing at `data`.
    ToolRun run(const QStringList &arguments) const {
        return runStoreTool(QStringList{QStringLiteral("--data-dir"), dataDir()} + arguments, environment());
    }
    QProcessEnvironment environment() const { return isolatedEnvironment(root.path()); }

    // The database as the app opens it.
    std::unique_ptr<ObjectDatabase> openStore() const { return ObjectDatabase::open(allSchemas(), dataDir()); }

    // The file's bytes and modification time, to show that nothing wrote to it.
    struct FileState {
        QByteArray bytes;
        QDateTime modified;
        friend bool operator==(const FileState &, const FileState &) = default;
    };
    static FileState fileState(const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return {file.readAll(), QFileInfo(path).fileTime(QFileDevice::FileModificationTime)};
    }

    QTemporaryDir root;
};

} // namespace quillet::testsupport
