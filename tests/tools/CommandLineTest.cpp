// quillet-store's help and its usage errors.

#include "StoreToolFixture.h"

using namespace quillet;
using quillet::testsupport::StoreToolTest;
using quillet::testsupport::ToolRun;

namespace {

using CommandLineTest = StoreToolTest;

// The help text is checked against AppConfigSchema itself, so a setting added to the schema
// without a help line fails here. Help must win over running the command: "dump --help" has to
// print the same text and exit with 0 although no database exists.
TEST_F(CommandLineTest, HelpListsTheCommandsAndEveryStoredSetting) {
    for (const QStringList &arguments : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"dump", "--help"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        const QString help = QString::fromUtf8(r.out);
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: "))) << r.out.toStdString();
        for (const char *part : {"dump [items|collections|settings|sync-status|all]", "set-config key=value",
                                 "--data-dir <DIR>", "--show-secrets", "Exit codes: 0 done"})
            EXPECT_TRUE(help.contains(QLatin1String(part))) << part;
        // isPersisted is in the schema but is not expected in the help, so it is skipped. The
        // eight leading spaces and the "=" tie the match to a setting's own entry, not to a
        // mention of its name in running text.
        for (const PropertyDef &p : AppConfigSchema().properties) {
            if (p.name == QLatin1String("isPersisted")) continue;
            EXPECT_TRUE(help.contains(QStringLiteral("        %1=").arg(p.name))) << p.name.toStdString();
        }
    }
    // Asking for help must not create the data folder.
    EXPECT_FALSE(QFileInfo::exists(dataDir()));
}

TEST_F(CommandLineTest, UsageErrorsExitWithTwo) {
    struct Case {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{}, "No command given"},
        {{"frobnicate"}, "Unknown command \"frobnicate\""},
        {{"--bogus", "dump"}, "Unknown option 'bogus'."},
        {{"dump", "items", "settings"}, "dump takes at most one of items, collections, settings, sync-status, all"},
        {{"dump", "everything"}, "Unknown dump selection \"everything\"; choose one of items,"},
        {{"dump", "--data-dir"}, "Missing value after '--data-dir'."},
    };
    // Each message is matched only at the start of stderr, after the "quillet-store: " prefix, so
    // an expected text may stop early, as "choose one of items," does. Stdout must stay empty, so
    // that a script reading it never takes an error for data.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ToolRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        const QString err = QString::fromUtf8(r.err);
        EXPECT_TRUE(err.startsWith(QStringLiteral("quillet-store: ") + c.message)) << r.err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("--help"))) << r.err.toStdString();
    }
    // An empty value is still a value, so this is not the "Missing value" case above: the tool has
    // to refuse the empty folder name with a message of its own.
    const ToolRun empty = quillet::testsupport::runStoreTool({"--data-dir", "", "dump"}, environment());
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.err.startsWith("quillet-store: --data-dir is empty")) << empty.err.toStdString();
}

} // namespace
