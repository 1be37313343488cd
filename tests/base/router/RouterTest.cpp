/*
 * Drives a Router over the app's route table and checks its stack, its changed signal and its log.
 * go replaces the stack with the target and its parent pages, push puts one match on top, and pop
 * removes the top one unless it is the last. The fixture counts the signals and swaps Qt's message
 * handler for the length of a test, so refused calls can be shown to leave the state alone. The
 * last test covers the pointer behind appRouter and needs no fixture.
 */
#include "base/router/Router.h"
#include "support/AppRouteTable.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <memory>

using namespace quillet;

namespace {

struct LogLine {
    QtMsgType type;
    QString category;
    QString text;
};
// Global because a Qt message handler is a plain function pointer and cannot carry captured state.
QList<LogLine> g_log;
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    // Copies the category, since the context is only certain to be valid during this call.
    g_log.append({type, QString::fromUtf8(context.category), message});
}

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // The router is a member and already exists here, so log lines from its construction are
        // not captured.
        previousHandler = qInstallMessageHandler(captureLog);
        // Needs no context object: the connection ends with the router, which is a member of the
        // same fixture.
        QObject::connect(&router, &Router::changed, [this] { ++changes; });
    }
    // The handler applies to the whole process, so without this step later tests would still write
    // into g_log.
    void TearDown() override { qInstallMessageHandler(previousHandler); }

    // Lists the stack from bottom to top, with a marker for misses because their name is empty.
    QStringList stackNames() const {
        QStringList names;
        for (const RouteMatch &match : router.stack())
            names << (match.found() ? match.name : QStringLiteral("<not found>"));
        return names;
    }
    QStringList routerLog() const {
        QStringList lines;
        for (const LogLine &line : g_log) {
            if (line.category == "quillet.router") lines << line.text;
        }
        return lines;
    }

    Router router{appRouteTable()};
    int changes = 0;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(RouterTest, StartsOnTheSplashPageThatCannotBePopped) {
    EXPECT_EQ(stackNames(), QStringList{routes::splash});
    EXPECT_EQ(router.current().location, "/");
    EXPECT_FALSE(router.canPop());
    EXPECT_FALSE(router.pop());
    EXPECT_EQ(stackNames(), QStringList{routes::splash});
    EXPECT_EQ(changes, 0);
}

TEST_F(RouterTest, PushStacksAndPopReturnsToThePreviousMatch) {
    ASSERT_TRUE(router.go(routes::home));
    // A copy, so the match can be compared as a whole after the two pops and not just by name.
    const RouteMatch home = router.current();
    ASSERT_TRUE(router.push(routes::preview, {{"id", "5"}}));
    ASSERT_TRUE(router.push(routes::accountDetails));
    EXPECT_EQ(stackNames(), (QStringList{routes::home, routes::preview, routes::accountDetails}));
    EXPECT_TRUE(router.canPop());

    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.current().name, routes::preview);
    EXPECT_EQ(router.current().pathParams.value("id"), "5");
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.current(), home);
    EXPECT_FALSE(router.canPop());
    EXPECT_FALSE(router.pop());
    // The refused last pop emits nothing, so the sum is 1 + 2 + 2.
    EXPECT_EQ(changes, 5) << "go, two pushes and two pops";
}

TEST_F(RouterTest, GoReplacesTheWholeStack) {
    router.go(routes::home);
    router.push(routes::preview, {{"id", "5"}});
    router.push(routes::accountDetails);
    ASSERT_TRUE(router.go(routes::settings));
    EXPECT_EQ(stackNames(), QStringList{routes::settings});
    EXPECT_FALSE(router.canPop());
    EXPECT_EQ(router.current().tabIndex, 3);
}

TEST_F(RouterTest, GoingToAChildRouteLeavesItsParentBelow) {
    // The editor is a child of /collections, so a single go yields two pages and pop has somewhere
    // to return to.
    ASSERT_TRUE(router.go(routes::createEditCollection, {{"id", "new"}}));
    EXPECT_EQ(stackNames(), (QStringList{routes::collections, routes::createEditCollection}));
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.current().location, "/collections");
    EXPECT_FALSE(router.canPop());
}

TEST_F(RouterTest, RedirectsApplyToGoAndPush) {
    router.go(routes::home);
    // "abc" is not a number, so the redirect applies. The resulting miss is pushed like any other
    // match and can be popped again.
    router.pushLocation("/preview/abc");
    ASSERT_EQ(router.stack().size(), 2);
    EXPECT_FALSE(router.current().found());
    EXPECT_EQ(router.current().location, kNotFoundLocation);
    EXPECT_TRUE(router.pop());

    router.goToLocation("/collections/new");
    EXPECT_EQ(stackNames(), QStringList{"<not found>"});
    router.goToLocation("/nowhere");
    // No redirect takes part here, so the miss keeps the location that was asked for instead of
    // the not-found one.
    EXPECT_EQ(router.current().location, "/nowhere");
    EXPECT_FALSE(router.current().found());
}

TEST_F(RouterTest, NavigationByABadNameChangesNothing) {
    router.go(routes::home);
    // Drops what the go above left behind, so the counts cover only the two refused calls.
    changes = 0;
    g_log.clear();
    EXPECT_FALSE(router.go("nowhere"));
    // The missing id does not reach the caller as an exception; it comes back as false with a
    // warning in the log.
    EXPECT_FALSE(router.push(routes::preview));
    EXPECT_EQ(stackNames(), QStringList{routes::home});
    EXPECT_EQ(changes, 0);
    QStringList warnings;
    for (const LogLine &line : g_log) {
        if (line.type == QtWarningMsg) warnings << line.text;
    }
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].contains("\"nowhere\"")) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains("\"preview\"") && warnings[1].contains("\"id\"")) << warnings[1].toStdString();
}

TEST_F(RouterTest, LogsEveryNavigationWithoutTheDriveCode) {
    router.go(routes::home);
    router.push(routes::driveConnect, {{"code", "SECRET-CODE"}}, {{"scopes", "drive.appdata"}});
    router.pop();
    router.pushLocation("/drive-connect/SECRET-CODE"); // no scopes: not found
    router.pushLocation("/preview/x");

    const QStringList lines = routerLog();
    // Searches the lines of all categories, so the code may not slip out through another logger
    // either.
    for (const LogLine &line : g_log) EXPECT_FALSE(line.text.contains("SECRET")) << line.text.toStdString();
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "go /home");
    EXPECT_EQ(lines[1], "push /drive-connect/***");
    EXPECT_EQ(lines[2], "pop back to /home");
    // The reason after "not found" must not repeat the code, which the search above covers too.
    EXPECT_TRUE(lines[3].startsWith("push /drive-connect/*** not found")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith("push /preview/x redirected to /not-found")) << lines[4].toStdString();
    for (const LogLine &line : g_log) {
        if (line.category == "quillet.router") {
            // Misses and redirects are logged as information as well, not as warnings.
            EXPECT_EQ(line.type, QtInfoMsg) << line.text.toStdString();
        }
    }
}

TEST(AppRouterAccessor, IsNullUntilSetAndAfterTheRouterIsGone) {
    // Holds only while no router set earlier in the process is still alive.
    EXPECT_EQ(appRouter(), nullptr);
    {
        auto router = std::make_unique<Router>(appRouteTable());
        // Ownership stays with the unique_ptr. After the inner scope the accessor has to return
        // null and not a dangling pointer.
        setAppRouter(router.get());
        EXPECT_EQ(appRouter(), router.get());
    }
    EXPECT_EQ(appRouter(), nullptr);
}

} // namespace
