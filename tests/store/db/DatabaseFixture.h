/*
 * Gives each test an object database in its own temporary folder, which reopen() closes and opens
 * again to show what reached the disk.
 */
#pragma once

#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace quillet::testsupport {

// A real database file in a fresh temporary folder.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = ObjectDatabase::open(allSchemas(), dir.path());
    }
    void reopen() {
        // Frees the instance name first, because opening a name that is still open throws.
        db.reset();
        db = ObjectDatabase::open(allSchemas(), dir.path());
    }

    static ClipboardItem textItem(const QString &text, qint64 createdUs = 0) {
        ClipboardItem item = ClipboardItem::fromText(text);
        if (createdUs) {
            item.created = DateTime::fromMicrosecondsSinceEpoch(createdUs);
            item.modified = item.created;
        }
        return item;
    }

    // Declared before db, so the database closes before its folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<ObjectDatabase> db;
};

} // namespace quillet::testsupport
