/*
 * Checks how route names become locations, how locations become matches, and which tables are
 * refused. Many cases go both ways: namedLocation builds a string, and resolve must get the same
 * name and parameters back out of it. Others hand raw locations to resolve or match to pin down
 * redirects, unknown paths and percent encoding, or pass a match on to pageStack. Tests of the
 * app's routes read one shared table through table(), while the validation and hop tests build
 * small tables of their own.
 */
#include "base/router/RouteTable.h"
#include "model/Errors.h"
#include "support/AppRouteTable.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

const RouteTable &table() {
    // Built on first use and then kept. The const reference matters because the tests share this
    // one object.
    static const RouteTable routesOfTheApp = appRouteTable();
    return routesOfTheApp;
}

// One row holds both the input of namedLocation and what resolve must report for the location
// built from it.
struct RouteCase {
    QString name;
    RouteParams pathParams;
    RouteParams queryParams;
    // The percent-encoded form, query included.
    QString location;
    int tabIndex; // -1 outside the shell
    bool dialog;
    bool withoutTransition;
};

// Holds no state; it only gives TEST_P its parameter type.
class AppRouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(AppRouteTable, NameBuildsTheLocationThatMatchesBack) {
    const RouteCase &c = GetParam();
    const QString location = table().namedLocation(c.name, c.pathParams, c.queryParams);
    EXPECT_EQ(location, c.location);

    // Resolves the string that was just built, not the expected one, so the two directions are
    // tested against each other.
    const RouteMatch match = table().resolve(location);
    ASSERT_TRUE(match.found()) << match.notFoundReason.toStdString();
    EXPECT_EQ(match.name, c.name);
    EXPECT_EQ(match.location, c.location);
    // The page key is the whole location and not just the path; the drive-connect row shows that
    // the query belongs to it.
    EXPECT_EQ(match.pageKey, c.location);
    EXPECT_EQ(match.pathParams, c.pathParams);
    EXPECT_EQ(match.queryParams, c.queryParams);
    // Tab 0 counts as inside the shell, so the comparison is with zero and not a test for a
    // non-zero index.
    EXPECT_EQ(match.isInShell(), c.tabIndex >= 0);
    EXPECT_EQ(match.tabIndex, c.tabIndex);
    EXPECT_EQ(match.dialog, c.dialog);
    EXPECT_EQ(match.withoutTransition, c.withoutTransition);
    // An assertion, because the next line dereferences the pointer.
    ASSERT_NE(match.route(), nullptr);
    EXPECT_EQ(match.route()->name, c.name);
}

// The code "4/0AbC" holds a slash, which has to become %2F to stay within one path segment, and
// the blank in the scopes becomes %20. Collection detail and the editor carry tab 2 like
// /collections, although the editor is a dialog. The name generator strips hyphens because test
// names may hold only letters, digits and underscores: "drive-connect" becomes "driveconnect".
INSTANTIATE_TEST_SUITE_P(
    EveryRoute, AppRouteTable,
    ::testing::Values(RouteCase{routes::splash, {}, {}, "/", -1, false, false},
                      RouteCase{routes::login, {}, {}, "/login", -1, false, false},
                      RouteCase{routes::driveConnect,
                                {{"code", "4/0AbC"}},
                                {{"scopes", "drive.appdata email"}},
                                "/drive-connect/4%2F0AbC?scopes=drive.appdata%20email",
                                -1,
                                false,
                                false},
                      RouteCase{routes::resetPassword, {}, {}, "/reset-password", -1, false, false},
                      RouteCase{routes::accountDetails, {}, {}, "/account-details", -1, false, false},
                      RouteCase{routes::preview, {{"id", "42"}}, {}, "/preview/42", -1, true, false},
                      RouteCase{routes::home, {}, {}, "/home", 0, false, true},
                      RouteCase{routes::search, {}, {}, "/search", 1, false, true},
                      RouteCase{routes::collections, {}, {}, "/collections", 2, false, true},
                      RouteCase{routes::collectionDetail, {{"id", "7"}}, {}, "/collections/7", 2, false, true},
                      RouteCase{
                          routes::createEditCollection, {{"id", "new"}}, {}, "/collections/write/new", 2, true, false},
                      RouteCase{routes::settings, {}, {}, "/settings", 3, false, true}),
    [](const auto &info) { return QString(info.param.name).remove('-').toStdString(); });

struct LocationCase {
    const char *location;
    QString expectedName; // empty: not found
    // Empty as well for routes without an id, where value("id") yields an empty string.
    QString expectedId;
};

class RedirectsAndUnknownPaths : public ::testing::TestWithParam<LocationCase> {};

TEST_P(RedirectsAndUnknownPaths, ResolveToTheRouteOrToNotFound) {
    const LocationCase &c = GetParam();
    const RouteMatch match = table().resolve(QString::fromUtf8(c.location));
    EXPECT_EQ(match.name, c.expectedName) << c.location;
    EXPECT_EQ(match.found(), !c.expectedName.isEmpty());
    if (match.found()) {
        EXPECT_EQ(match.pathParams.value("id"), c.expectedId);
    } else {
        // A miss has to give a reason, and it carries neither a route chain nor a tab.
        EXPECT_FALSE(match.notFoundReason.isEmpty());
        EXPECT_TRUE(match.chain.isEmpty());
        EXPECT_EQ(match.tabIndex, -1);
    }
}

// Decoding comes before the number check: %31%32 is read as 12, while %2012 is a blank followed by
// 12 and is refused. The long row of nines exceeds the signed 64-bit range, so digits alone are
// not enough. %zz has no hex digits, %3 is cut short and a lone %C3 is an unfinished UTF-8
// sequence; each makes the location a miss, as does a stray % in the query. Case counts, so /Home
// is unknown.
INSTANTIATE_TEST_SUITE_P(
    Locations, RedirectsAndUnknownPaths,
    ::testing::Values(
        // ids of previews and collection details must be whole numbers
        LocationCase{"/preview/12", routes::preview, "12"}, LocationCase{"/preview/-3", routes::preview, "-3"},
        LocationCase{"/preview/%31%32", routes::preview, "12"}, LocationCase{"/preview/abc", "", ""},
        LocationCase{"/preview/1.5", "", ""}, LocationCase{"/preview/12x", "", ""},
        LocationCase{"/preview/%2012", "", ""}, LocationCase{"/preview/99999999999999999999", "", ""},
        LocationCase{"/collections/12", routes::collectionDetail, "12"}, LocationCase{"/collections/new", "", ""},
        // ":id" comes first, so "write" alone is a (non-numeric) collection id
        LocationCase{"/collections/write", "", ""},
        // the editor takes any id
        LocationCase{"/collections/write/new", routes::createEditCollection, "new"},
        LocationCase{"/collections/write/12", routes::createEditCollection, "12"},
        LocationCase{"/collections/write/abc", routes::createEditCollection, "abc"},
        // spelling variants of known paths
        LocationCase{"/home/", routes::home, ""}, LocationCase{"/home#top", routes::home, ""},
        LocationCase{"/ho%6De", routes::home, ""}, LocationCase{"", routes::splash, ""},
        // nothing takes these
        LocationCase{"/not-found", "", ""}, LocationCase{"/nowhere", "", ""}, LocationCase{"/home/extra", "", ""},
        LocationCase{"/Home", "", ""}, LocationCase{"/preview", "", ""}, LocationCase{"/preview/1/2", "", ""},
        LocationCase{"/collections/write/1/2", "", ""}, LocationCase{"home", "", ""}, LocationCase{"//home", "", ""},
        LocationCase{"/preview/%zz", "", ""}, LocationCase{"/preview/%3", "", ""},
        LocationCase{"/collections/write/%C3", "", ""}, LocationCase{"/home?q=%", "", ""},
        // drive-connect needs both the code and the scopes
        LocationCase{"/drive-connect/abc", "", ""}, LocationCase{"/drive-connect?scopes=a", "", ""}));

TEST(AppRouteRedirects, EndOnTheNotFoundLocation) {
    const RouteMatch match = table().resolve("/preview/abc");
    EXPECT_FALSE(match.found());
    // The redirect replaces the location that was asked for, so "/preview/abc" is no longer in the
    // match.
    EXPECT_EQ(match.location, kNotFoundLocation);
    // The path pattern accepts "abc"; it is the redirect that refuses it. Code that calls match
    // directly therefore gets ids that are not numbers.
    EXPECT_EQ(table().match("/preview/abc").name, routes::preview) << "match alone applies no redirect";
}

TEST(AppRouteParameters, SurviveTheRoundTripWhateverTheyHold) {
    // Values that hold URL syntax or that decoding could distort. "%20" must come back as these
    // three characters and not as a blank, "1+1" must keep its plus although a bare + in a query
    // is read as a blank, and ".." must not climb a level.
    const QStringList values = {"a/b",      "what?",   "#anchor", "100%",  "%20",    "a&b=c", "1+1",
                                " spaced ", "Grüße 🌍", "..",      "../..", "?x=1#y", "日本語"};
    for (const QString &value : values) {
        // Adds the value to failure messages, since the checks are the same on each pass.
        SCOPED_TRACE(value.toStdString());
        // Puts the value in three places with different encoding needs: a path segment, a query
        // value and a query key.
        const QString location = table().namedLocation(routes::driveConnect, {{"code", value}},
                                                       {{"scopes", value}, {value, "key " + value}});
        // The two slashes are those of "/drive-connect/"; one from a value such as "a/b" has to be
        // encoded.
        EXPECT_EQ(location.section('?', 0, 0).count('/'), 2)
            << "the code stays one segment: " << location.toStdString();
        // A bare "?" or "#" from the value would start a query or a fragment where none belongs.
        EXPECT_EQ(location.count('?'), 1);
        EXPECT_FALSE(location.contains('#'));

        const RouteMatch match = table().resolve(location);
        ASSERT_EQ(match.name, routes::driveConnect) << match.notFoundReason.toStdString();
        EXPECT_EQ(match.pathParams.value("code"), value);
        EXPECT_EQ(match.queryParams.value("scopes"), value);
        EXPECT_EQ(match.queryParams.value(value), "key " + value);

        // The editor takes any id. Preview and collection detail would redirect these values to
        // the not-found location.
        const RouteMatch editor = table().resolve(table().namedLocation(routes::createEditCollection, {{"id", value}}));
        ASSERT_EQ(editor.name, routes::createEditCollection);
        EXPECT_EQ(editor.pathParams.value("id"), value);
    }
}

TEST(AppRouteParameters, BuildingRefusesUnknownNamesAndMissingParameters) {
    // Hands back the text of the ArgumentError. Without an error it returns a marker that holds
    // none of the expected names, so the checks below fail instead of passing by accident.
    const auto messageOf = [](auto build) {
        try {
            build();
        } catch (const ArgumentError &error) {
            return error.message();
        }
        return QStringLiteral("<no error>");
    };
    const QString unknown = messageOf([] { table().namedLocation("nowhere"); });
    EXPECT_TRUE(unknown.contains("\"nowhere\"")) << unknown.toStdString();

    const QString missing = messageOf([] { table().namedLocation(routes::preview); });
    EXPECT_TRUE(missing.contains("\"preview\"") && missing.contains("\"id\"")) << missing.toStdString();

    // An empty value counts as missing, because it would leave the segment after "/collections/"
    // empty.
    const QString empty = messageOf([] { table().namedLocation(routes::collectionDetail, {{"id", ""}}); });
    EXPECT_TRUE(empty.contains("\"collection-detail\"") && empty.contains("\"id\"")) << empty.toStdString();

    // The path parameter is given and the query parameter is not, so required parameters are not
    // limited to the path.
    const QString noScopes = messageOf([] { table().namedLocation(routes::driveConnect, {{"code", "c"}}); });
    EXPECT_TRUE(noScopes.contains("\"drive-connect\"") && noScopes.contains("\"scopes\"")) << noScopes.toStdString();

    // A parameter the route does not take is ignored.
    EXPECT_EQ(table().namedLocation(routes::home, {{"id", "3"}}), "/home");
}

TEST(DriveConnectScopes, AreSplitAtEveryBlank) {
    // Both %20 and + part the scopes. Two blanks in a row leave an empty entry between them, so "a
    // b" gives three entries. An empty or valueless scopes still satisfies the route and gives a
    // list with one empty string, not an empty list.
    const struct {
        const char *location;
        QStringList scopes;
    } cases[] = {
        {"/drive-connect/c?scopes=drive.appdata%20email", {"drive.appdata", "email"}},
        {"/drive-connect/c?scopes=drive.appdata+email", {"drive.appdata", "email"}},
        {"/drive-connect/c?scopes=one", {"one"}},
        {"/drive-connect/c?scopes=a%20%20b", {"a", "", "b"}},
        {"/drive-connect/c?scopes=", {""}},
        {"/drive-connect/c?scopes", {""}},
    };
    for (const auto &c : cases) {
        const RouteMatch match = table().resolve(c.location);
        ASSERT_EQ(match.name, routes::driveConnect) << c.location;
        EXPECT_EQ(match.pathParams.value("code"), "c");
        EXPECT_EQ(driveConnectScopes(match), c.scopes) << c.location;
    }
}

TEST(ShellTabIndex, ComesFromTheFirstPathSegment) {
    // The first segment has to match as a whole, so "/settingsx" is not settings, and a query or
    // fragment after it is ignored. Locations outside the tabs fall back to 0 here, whereas the
    // match for "/login" has tabIndex -1.
    const struct {
        const char *location;
        int tab;
    } cases[] = {
        {"/home", 0},
        {"/search", 1},
        {"/collections", 2},
        {"/collections/5", 2},
        {"/collections/write/new", 2},
        {"/settings", 3},
        {"/search?q=x", 1},
        {"/settings#about", 3},
        {"/", 0},
        {"/login", 0},
        {"/settingsx", 0},
        {"/other/search", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(shellTabIndex(appTabRoutes(), c.location), c.tab) << c.location;
}

TEST(AppRoutePageStack, PutsTheParentPageBelowAChild) {
    // The parent comes first and gets only its own part of the path: "/collections" lies below
    // "/collections/5?from=grid". The query and the id stay with the child.
    const QList<RouteMatch> detail = table().pageStack(table().resolve("/collections/5?from=grid"));
    ASSERT_EQ(detail.size(), 2);
    EXPECT_EQ(detail[0].name, routes::collections);
    EXPECT_EQ(detail[0].location, "/collections");
    EXPECT_EQ(detail[0].tabIndex, 2);
    EXPECT_TRUE(detail[0].pathParams.isEmpty());
    EXPECT_EQ(detail[1].name, routes::collectionDetail);
    EXPECT_EQ(detail[1].location, "/collections/5?from=grid");
    EXPECT_EQ(detail[1].queryParams.value("from"), "grid");

    const QList<RouteMatch> home = table().pageStack(table().resolve("/home"));
    ASSERT_EQ(home.size(), 1);
    EXPECT_EQ(home[0].name, routes::home);

    // "x" is not a number, so this is a miss. A miss makes a stack of one page, with no parent
    // below it even though the path starts with /collections.
    const QList<RouteMatch> unknown = table().pageStack(table().resolve("/collections/x"));
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_FALSE(unknown[0].found());
}

TEST(AppRouteLog, HidesTheDriveConnectCode) {
    // Everything after the first segment is masked, the query included. This also holds for paths
    // that match no route, so a malformed location cannot carry the code into the log.
    EXPECT_EQ(table().loggableLocation("/drive-connect/SECRET?scopes=a"), "/drive-connect/***");
    EXPECT_EQ(table().loggableLocation("/drive-connect/SECRET/more"), "/drive-connect/***");
    EXPECT_EQ(table().loggableLocation("/drive-connect"), "/drive-connect/***");
    EXPECT_EQ(table().loggableLocation("/preview/3"), "/preview/3");
    // Other locations keep their query and lose only the fragment.
    EXPECT_EQ(table().loggableLocation("/home?tab=1#x"), "/home?tab=1");
}

// Fills in path and name only; the tests set children and redirects before the definition goes
// into a table.
RouteDefinition page(const QString &path, const QString &name) {
    RouteDefinition route;
    route.path = path;
    route.name = name;
    return route;
}

TEST(RouteTableValidation, RefusesTablesThatCannotWork) {
    // Child paths are relative to the parent, so the leading slash of "/b" is what gets this table
    // refused.
    RouteDefinition parent = page("/a", "a");
    parent.children = {page("/b", "b")};
    // Without a path of its own the child would have the same location as its parent.
    RouteDefinition pathlessChild = page("/a", "a");
    pathlessChild.children = {page("", "b")};
    RouteDefinition shellWithPath = RouteDefinition::makeShell({page("/b", "b")}, {});
    shellWithPath.path = "/s";
    const struct {
        const char *why;
        QList<RouteDefinition> routes;
    } cases[] = {
        {"duplicate name", {page("/a", "same"), page("/b", "same")}},
        {"nameless route", {page("/a", "")}},
        {"relative top-level path", {page("a", "a")}},
        {"absolute child path", {parent}},
        {"child without path", {pathlessChild}},
        {"empty segment", {page("/a//b", "a")}},
        {"nameless parameter", {page("/a/:", "a")}},
        {"shell with a path", {shellWithPath}},
    };
    // Each table breaks the one rule named in `why`. The constructor does the checking, so a bad
    // table fails before the first look-up.
    for (const auto &c : cases) EXPECT_THROW(RouteTable{c.routes}, ArgumentError) << c.why;
}

TEST(RouteTableRedirects, FollowAtMostFiveHops) {
    // "/hop/n" sends to "/hop/n-1", and "/hop/1" to "/landed".
    RouteDefinition hop = page("/hop/:n", "hop");
    // From /hop/5 the redirects lead to 4, 3, 2, 1 and then /landed, which makes five. /hop/6
    // would need a sixth and ends as a miss.
    hop.redirect = [](const RouteMatch &match) -> std::optional<QString> {
        // toInt gives 0 for text that is not a number, which also leads to /landed.
        const int n = match.pathParams.value("n").toInt();
        return n <= 1 ? QStringLiteral("/landed") : QStringLiteral("/hop/%1").arg(n - 1);
    };
    // Redirects to itself, so resolve has to give up with a miss instead of running forever.
    RouteDefinition loop = page("/loop", "loop");
    loop.redirect = [](const RouteMatch &) -> std::optional<QString> { return QStringLiteral("/loop"); };
    // An exception from a redirect must not leave resolve; it becomes a miss whose reason holds
    // the exception's text.
    RouteDefinition failing = page("/failing", "failing");
    failing.redirect = [](const RouteMatch &) -> std::optional<QString> { throw std::runtime_error("broken"); };
    const RouteTable hops({hop, loop, failing, page("/landed", "landed")});

    EXPECT_EQ(hops.resolve("/hop/5").name, "landed") << "five redirects are followed";
    const RouteMatch tooMany = hops.resolve("/hop/6");
    EXPECT_FALSE(tooMany.found());
    EXPECT_TRUE(tooMany.notFoundReason.contains("redirects")) << tooMany.notFoundReason.toStdString();
    EXPECT_FALSE(hops.resolve("/loop").found());
    const RouteMatch failed = hops.resolve("/failing");
    EXPECT_FALSE(failed.found());
    EXPECT_TRUE(failed.notFoundReason.contains("broken"));
}

} // namespace
