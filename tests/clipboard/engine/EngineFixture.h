/*
 * Gives each engine test a temporary data folder, a fake clipboard port and a real monitor reading
 * from that port. The folder is passed on through an environment variable, which the whole process
 * shares, so it is set before the monitor exists and unset after the test. Subclasses that
 * override SetUp or TearDown have to call these versions themselves.
 */
#pragma once

#include "clipboard/ClipboardMonitorService.h"
#include "support/AwaitTask.h"
#include "support/FakeClipboardPort.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace quillet::testsupport {

// A fresh data folder and a monitor over a clipboard of the tests' own.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("QUILLET_DATA_DIR", dir.path().toUtf8());
        port = std::make_shared<FakeClipboardPort>();
        monitor = std::make_shared<ClipboardMonitorService>(port);
        // With no delay a read follows a change at once; tests about the delay set their own.
        monitor->setReadDelay(std::chrono::milliseconds(0));
    }
    void TearDown() override { qunsetenv("QUILLET_DATA_DIR"); }

    // For reads that must give something, since the result is dereferenced. Tests of an empty
    // clipboard call the monitor directly.
    CapturedContents readNow() { return *awaitTask(monitor->read(true)); }

    // Every file stored under <data>/offline, relative to it.
    QStringList storedFiles() const {
        QStringList out;
        QDirIterator it(dir.filePath("offline"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << QDir(dir.filePath("offline")).relativeFilePath(it.next());
        // QDirIterator promises no order, so the list is sorted to be comparable.
        out.sort();
        return out;
    }
    static QByteArray readAll(const QString &path) { return readTestFile(path); }
    static QByteArray pngBytes();

    // Declared first and so destroyed last, after the port and the monitor.
    QTemporaryDir dir;
    std::shared_ptr<FakeClipboardPort> port;
    std::shared_ptr<ClipboardMonitorService> monitor;
};

inline QByteArray EngineTest::pngBytes() {
    // A 1x1 PNG.
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

} // namespace quillet::testsupport
