/*
 * Checks two decisions behind the root listeners as plain functions, with no app running: whether
 * a change of the settings calls for action, and whether a saved item is sent to the cloud. Each
 * test walks a table of cases and prints the description of a row that fails. The small helpers
 * fill in just the fields a decision looks at.
 */
#include "app/root/RootListeners.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {
// A loaded state without a failure; loading set to true stands for a load still under way.
AppConfigState stateOf(const AppConfig &config, bool loading = false) {
    return AppConfigState::Loaded{.config = config, .isLoading = loading, .failure = {}};
}
ClipboardItem itemCopied(qint64 times) {
    ClipboardItem item;
    item.copiedCount = times;
    return item;
}
} // namespace

TEST(RootListenerConditions, TheFiveWatchedSettingsAndEveryLoadNeedAction) {
    const AppConfig base;
    struct Case {
        const char *what;
        AppConfig changed;
        bool needsAction;
    };
    const Case cases[] = {
        {"the sync interval", base.copyWith({.autoSyncInterval = 300}), true},
        {"the vault key", base.copyWith({.enc2 = QStringLiteral("{\"key\":\"k\"}")}), true},
        {"automatic encryption", base.copyWith({.autoEncrypt = true}), true},
        {"the clock flag", base.copyWith({.clockUnSynced = true}), true},
        {"sync switched off alone", base.copyWith({.enableSync = !base.enableSync}), true},
        {"the theme", base.copyWith({.themeColor = 0xFF112233}), false},
        {"smart paste", base.copyWith({.smartPaste = !base.smartPaste}), false},
        {"the last focused window", base.copyWith({.lastFocusedWindowId = 4711}), false},
        {"nothing", base, false},
    };
    // Each pair is tried in both directions, so going from 300 back to the default interval must
    // count just as much as setting it.
    for (const Case &c : cases) {
        EXPECT_EQ(configChangeNeedsAction(stateOf(base), stateOf(c.changed)), c.needsAction) << c.what;
        EXPECT_EQ(configChangeNeedsAction(stateOf(c.changed), stateOf(base)), c.needsAction) << c.what << ", undone";
    }
    // The first settings after a load act even when they are the defaults: they start the
    // auto-sync timer of a user who never changed a setting.
    EXPECT_TRUE(configChangeNeedsAction(stateOf(base, true), stateOf(base, false)));
    // A new load beginning does not.
    EXPECT_FALSE(configChangeNeedsAction(stateOf(base, false), stateOf(base, true)));
}

// No field list means a new item, which is sent whatever its count. With the copy fields the count
// has to be a multiple of ten: 9 and 11 stay local, 10 and 20 go out. The count alone is not
// enough, as a title edit at 10 shows.
TEST(RootListenerConditions, CopiesReachTheCloudOnlyOnEveryTenthCopy) {
    const QStringList copied{QStringLiteral("copiedCount"), QStringLiteral("lastCopied")};
    struct Case {
        const char *what;
        Opt<QStringList> updatedFields;
        qint64 copiedCount;
        bool synced;
    };
    const Case cases[] = {
        {"a new item", std::nullopt, 0, true},
        {"a new item copied before", std::nullopt, 7, true},
        {"the ninth copy", copied, 9, false},
        {"the tenth copy", copied, 10, true},
        {"the eleventh copy", copied, 11, false},
        {"the twentieth copy", copied, 20, true},
        {"an edit of the title on a tenth copy count", QStringList{QStringLiteral("title")}, 10, false},
        {"an empty field list", QStringList{}, 10, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(shouldSyncSavedItem(c.updatedFields, itemCopied(c.copiedCount)), c.synced) << c.what;
    }
}
