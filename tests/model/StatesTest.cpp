/*
 * Checks the value behaviour shared by the state unions: their starting variant, text form,
 * equality, hashing and dispatch. A state is built from one of its nested variant structs, and two
 * states are equal only when both the variant and its fields match. Lists compare in order, sets
 * by membership and failures by identity. Hashes have to follow the same rules, since states serve
 * as keys in both std and Qt containers. The last tests cover whenAuthenticated and the copying of
 * a loaded configuration with some fields replaced.
 */
#include "model/state/AppConfigState.h"
#include "model/state/AuthState.h"
#include "model/state/ClipboardState.h"
#include "model/state/CollectionStates.h"
#include "model/state/DriveSetupState.h"
#include "model/state/PersistenceStates.h"
#include "model/state/SearchState.h"
#include "model/state/SyncManagerState.h"
#include "model/state/WindowActionState.h"

#include <gtest/gtest.h>

#include <QHash>

#include <unordered_set>

using namespace quillet;

namespace {

// Pins both times to 1000 microseconds, so that equality of items made from the same text cannot
// depend on when they were built.
ClipboardItem item(const char *text) {
    ClipboardItem i = ClipboardItem::fromText(QString::fromLatin1(text));
    i.created = DateTime::fromMicrosecondsSinceEpoch(1000);
    i.modified = i.created;
    return i;
}

} // namespace

// Default-constructed unions show their starting variant. In the other rows, designated
// initializers set a few fields and the rest print their defaults: PartlySynced with only
// clipboard set prints "collections: false".
TEST(StateUnions, InitialStatesAndTextForms) {
    struct Case {
        QString text;
        const char *expected;
    } cases[] = {
        {AuthState().toString(), "AuthState.unknown()"},
        {DriveSetupState().toString(), "DriveSetupState.unknown(waiting: false)"},
        {DriveSetupState(DriveSetupState::Fetching{}).toString(), "DriveSetupState.fetching()"},
        {ClipCollectionState().toString(), "ClipCollectionState.initial()"},
        {CollectionClipsState().toString(), "CollectionClipsState.initial()"},
        {CloudPersistanceState().toString(), "CloudPersistanceState.initial()"},
        {OfflinePersistanceState().toString(), "OfflinePersistanceState.initial()"},
        {SearchState().toString(), "SearchState.initial()"},
        {SyncManagerState().toString(), "SyncManagerState.unknown()"},
        {FocusedClipitemState().toString(), "FocusedClipitemState.unfocused()"},
        {WindowActionState().toString(), "WindowActionState.loaded(pinned: false, compact: false, loading: true)"},
        {ClipboardState().toString(),
         "ClipboardState.loaded(items: [], hasMore: true, limit: 50, offset: 0, loading: true, syncing: false, "
         "failure: null)"},
        {SyncManagerState(SyncManagerState::ClipboardSynced{.added = 3, .updated = 1, .deleted = 0, .silent = true})
             .toString(),
         "SyncManagerState.clipboardSynced(added: 3, updated: 1, deleted: 0, silent: true)"},
        {SyncManagerState(SyncManagerState::PartlySynced{.clipboard = true}).toString(),
         "SyncManagerState.partlySynced(clipboard: true, collections: false)"},
        {AuthState(AuthState::Unauthenticated{}).toString(), "AuthState.unauthenticated(failure: null)"},
        {DriveSetupState(DriveSetupState::VerifyingCode{.code = "c0de", .scopes = {"s1", "s2"}}).toString(),
         "DriveSetupState.verifyingCode(code: c0de, scopes: [s1, s2])"},
        {SearchState(SearchState::Searching{.search = "abc",
                                            .types = ValueSet<ClipItemType>{ClipItemType::url, ClipItemType::text}})
             .toString(),
         "SearchState.searching(search: abc, textCategories: null, types: {ClipItemType.url, ClipItemType.text}, "
         "sortBy: null, order: null, from: null, to: null)"},
    };
    for (const Case &c : cases) EXPECT_EQ(c.text, c.expected);

    // Tested apart from the table by prefix and suffix, because the text of the whole
    // configuration stands in the middle.
    const AppConfigState initial;
    EXPECT_EQ(initial.config(), AppConfig());
    EXPECT_TRUE(initial.loaded().isLoading);
    EXPECT_TRUE(initial.toString().startsWith("AppConfigState.loaded(config: AppConfig(themeMode: "));
    EXPECT_TRUE(initial.toString().endsWith("), isLoading: true, failure: null)"));
}

TEST(StateUnions, SavedAndResultsPrefixes) {
    // Fields left out keep their defaults, so synced prints false and updatedFields prints null
    // rather than an empty list.
    const OfflinePersistanceState saved = OfflinePersistanceState::Saved{.item = item("a"), .created = true};
    EXPECT_TRUE(saved.toString().startsWith("OfflinePersistanceState.saved(item: ClipboardItem("));
    EXPECT_TRUE(saved.toString().endsWith(", created: true, synced: false, updatedFields: null)"));
    const OfflinePersistanceState changed =
        OfflinePersistanceState::Saved{.item = item("a"), .updatedFields = QStringList{"copiedCount"}};
    EXPECT_TRUE(changed.toString().endsWith("updatedFields: [copiedCount])"));
    EXPECT_TRUE(CloudPersistanceState(CloudPersistanceState::Error{.failure = Failure("x")})
                    .toString()
                    .startsWith("CloudPersistanceState.error(failure: Failure(message: x, code: null), item: null"));
    EXPECT_TRUE(SearchState(SearchState::Results{}).toString().startsWith("SearchState.results(search: "));
}

TEST(StateUnions, ListsCompareDeeplyInOrder) {
    const ClipboardState a = ClipboardState::Loaded{.items = {item("a"), item("b")}};
    // Grown by appending, so this list is built differently from the one in a and equality has to
    // come from comparing the items.
    const ClipboardState b = ClipboardState::Loaded{.items = QList<ClipboardItem>{item("a")} << item("b")};
    const ClipboardState reversed = ClipboardState::Loaded{.items = {item("b"), item("a")}};
    EXPECT_EQ(a, b);
    // Equal states must hash alike, or a hash container could keep both and miss lookups.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, reversed);
}

TEST(StateUnions, SetsCompareByMembership) {
    // The same two members are given in opposite order to a and b. The text form tested above does
    // print them in the order given, so equal sets can have different texts.
    const SearchState a =
        SearchState::Searching{.types = ValueSet<ClipItemType>{ClipItemType::url, ClipItemType::file}};
    const SearchState b =
        SearchState::Searching{.types = ValueSet<ClipItemType>{ClipItemType::file, ClipItemType::url}};
    const SearchState c = SearchState::Searching{.types = ValueSet<ClipItemType>{ClipItemType::file}};
    EXPECT_EQ(a, b);
    // Requires a hash that does not depend on the order of the members.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    // An empty set is not "no set".
    EXPECT_NE(SearchState(SearchState::Searching{.types = ValueSet<ClipItemType>{}}),
              SearchState(SearchState::Searching{}));
}

TEST(StateUnions, FailuresByIdentity) {
    // Each Failure built here is a new identity, so the states differ despite the same "gone"
    // text. The ready-made noInternet() below equals itself on each call, and so do the states
    // that hold it.
    const ClipCollectionState fresh1 = ClipCollectionState::Error{Failure("gone")};
    const ClipCollectionState fresh2 = ClipCollectionState::Error{Failure("gone")};
    EXPECT_NE(fresh1, fresh2);
    const ClipCollectionState shared1 = ClipCollectionState::Error{Failure::noInternet()};
    const ClipCollectionState shared2 = ClipCollectionState::Error{Failure::noInternet()};
    EXPECT_EQ(shared1, shared2);
}

TEST(StateUnions, VariantsDifferAndFieldlessVariantsAreEqual) {
    EXPECT_EQ(AuthState(AuthState::Authenticating{}), AuthState(AuthState::Authenticating{}));
    EXPECT_NE(AuthState(AuthState::Authenticating{}), AuthState(AuthState::LocalAuthenticated{}));
    // Same fields, other variant.
    EXPECT_NE(SyncManagerState(SyncManagerState::ClipboardSynced{.added = 1}),
              SyncManagerState(SyncManagerState::CollectionSynced{.added = 1}));
    // Three go in and two stay: the two default states collapse into one, and Checking is kept as
    // another variant.
    std::unordered_set<SyncManagerState> set{SyncManagerState(), SyncManagerState(),
                                             SyncManagerState::Checking{.needDbRebuilding = true}};
    EXPECT_EQ(set.size(), 2u);
    // QHash looks up through qHash and std::unordered_set through std::hash, so both have to agree
    // with operator==.
    QHash<AuthState, int> qt;
    qt.insert(AuthState(), 1);
    // The key is built anew, so the entry is found by value. A miss would return 0, the default
    // for int.
    EXPECT_EQ(qt.value(AuthState()), 1);
}

TEST(StateUnions, AuthDispatch) {
    const AuthUser user{.userId = "u", .email = "e@x.y"};
    const AuthState signedIn = AuthState::Authenticated{.user = user, .accessToken = "tok"};
    QString seen;
    // The return value tells whether the callback ran. Here it receives the user and the token,
    // which join to "utok".
    EXPECT_TRUE(signedIn.whenAuthenticated([&](const AuthUser &u, const QString &token) { seen = u.userId + token; }));
    EXPECT_EQ(seen, "utok");
    // In another variant the callback is skipped and false comes back, so seen keeps its earlier
    // text.
    EXPECT_FALSE(AuthState().whenAuthenticated([&](const AuthUser &, const QString &) { seen = "called"; }));
    EXPECT_EQ(seen, "utok");
}

TEST(StateUnions, AppConfigStateCopy) {
    // Kept in a variable because failures compare by identity: another Failure with this text
    // would not equal the one carried through the copies.
    const Failure f("save failed");
    const AppConfigState::Loaded loaded{.config = AppConfig(), .isLoading = false, .failure = f};
    EXPECT_EQ(loaded.copyWith({}).failure, f);
    // An explicit nullopt clears the failure, while leaving the field out keeps it, as the lines
    // around this one show. The argument of copyWith therefore has to tell "not given" from "given
    // as empty".
    EXPECT_FALSE(loaded.copyWith({.failure = std::nullopt}).failure);
    EXPECT_EQ(loaded.copyWith({.isLoading = true}).failure, f);
    EXPECT_TRUE(loaded.copyWith({.isLoading = true}).isLoading);
    AppConfig dark;
    dark.themeMode = ThemeMode::dark;
    EXPECT_EQ(loaded.copyWith({.config = dark}).config.themeMode, ThemeMode::dark);
}
