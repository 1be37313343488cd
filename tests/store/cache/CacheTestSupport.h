#pragma once

#include "support/AwaitTask.h"

#include "store/cache/FlushState.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>

// Readable values in failure messages.
inline void PrintTo(const QJsonObject &object, std::ostream *out) {
    *out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const QJsonValue &value, std::ostream *out) {
    if (value.isUndefined()) {
        *out << "undefined";
        return;
    }
    *out << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

namespace quillet {
inline void PrintTo(FlushState state, std::ostream *out) { *out << flushStateName(state).toStdString(); }
} // namespace quillet

namespace quillet::testsupport {

using namespace std::chrono_literals;

// Names the rows of a table of cases: each row has a `name` that is a valid identifier.
template <typename Row> std::string rowName(const ::testing::TestParamInfo<Row> &info) { return info.param.name; }

// Lets the event loop handle what is queued now (a scheduled write would start here).
inline void processQueuedEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// True when only the owner may read, write or enter `path`.
inline bool isOwnerOnly(const QString &path) {
    constexpr QFileDevice::Permissions groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                      QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    return (permissions & groupOrOther) == 0 && (permissions & QFileDevice::ReadOwner) &&
           (permissions & QFileDevice::WriteOwner);
}

// Every test gets its own data folder and home; nothing touches the real ones.
class CacheFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_data.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_HOME", QDir(m_home.path()).filePath(".local/share").toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(m_home.path()).filePath(".config").toUtf8());
        qputenv("XDG_CACHE_HOME", QDir(m_home.path()).filePath(".cache").toUtf8());
        qputenv("QUILLET_DATA_DIR", m_data.path().toUtf8());
    }

    QString dataFolder() const { return m_data.path(); }
    QString cacheFolder() const { return QDir(m_data.path()).filePath(QStringLiteral("cache")); }
    QString cacheFile() const { return QDir(cacheFolder()).filePath(QStringLiteral("local_cache.json")); }

    static QByteArray readBytes(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeBytes(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The file's object; fails the test when the file is not a valid JSON object.
    static QJsonObject readObject(const QString &path) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(readBytes(path), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_TRUE(document.isObject());
        return document.object();
    }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_data;
};

} // namespace quillet::testsupport
