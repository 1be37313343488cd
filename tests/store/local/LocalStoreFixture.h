/*
 * Gives each test a database in a temporary folder, with an item and a collection data source
 * working on it, and helpers to wait for tasks and to build, store and label items. Tests can go
 * through the data sources or reach past them to db when they need exact rows.
 */
#pragma once

#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/db/QueryParts.h"
#include "store/local/ClipCollectionLocalDataSource.h"
#include "store/local/ClipboardItemLocalDataSource.h"

#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

namespace quillet::testsupport {

// A real database in a temporary folder with the two local data sources over it.
class LocalStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.path()));
        items = std::make_shared<ClipboardItemLocalDataSource>(db);
        collections = std::make_shared<ClipCollectionLocalDataSource>(db);
    }

    // Waits for the task and hands back its result, so a test body can stay an ordinary function.
    template <class T> static T run(QCoro::Task<T> task) { return awaitTask(std::move(task)); }
    static void run(QCoro::Task<void> task) { awaitTask(std::move(task)); }

    // Stores items created one second apart, in the order given.
    QList<ClipboardItem> store(QList<ClipboardItem> list, qint64 startUs = 1709287200000000) {
        for (ClipboardItem &i : list) {
            i.created = DateTime::fromMicrosecondsSinceEpoch(startUs);
            i.modified = i.created;
            startUs += 1000000;
        }
        db->clipboardItems().putAll(list);
        return list;
    }

    static ClipboardItem with(ClipboardItem item, const std::function<void(ClipboardItem &)> &change) {
        change(item);
        return item;
    }

    // The first value present wins, in the order text, url, title.
    static QStringList labels(const QList<ClipboardItem> &list) {
        QStringList out;
        for (const ClipboardItem &i : list) out << i.text.value_or(i.url.value_or(i.title.value_or("?")));
        return out;
    }

    // Declared first and so destroyed last: the folder is removed after the members that use the
    // database in it.
    QTemporaryDir dir;
    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<ClipboardItemLocalDataSource> items;
    std::shared_ptr<ClipCollectionLocalDataSource> collections;
};

} // namespace quillet::testsupport
