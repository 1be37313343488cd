/*
 * Defines the tool's options and turns the raw arguments into a ToolRequest. This layer settles
 * the command and the global options; what follows the command is passed on untouched for the
 * command to check. The help text takes its selectors and settings from the commands' own tables,
 * so a new entry there appears without an edit here.
 */
#include "StoreToolCommandLine.h"

#include "ConfigAssignments.h"
#include "DumpCommand.h"
#include "ToolErrors.h"

namespace quillet::storetool {

namespace {

QString description() {
    QString text = QStringLiteral("Reads the Quillet Clipboard database and writes its settings row.\n"
                                  "\n"
                                  "Commands:\n"
                                  "  dump [%1]\n"
                                  "      Prints one JSON line per stored object (default: all). Opens the database\n"
                                  "      read-only, so it may run while the app runs.\n"
                                  "  set-config key=value [key=value ...]\n"
                                  "      Changes the named settings in the settings row and writes it in one\n"
                                  "      transaction, creating the database when it is missing. Run it before the\n"
                                  "      app starts. Settings:\n")
                       .arg(dumpSelectors().join(QLatin1Char('|')));
    // One line per setting, appended after the selectors were filled in, so the template above
    // needs no placeholder for them.
    for (const QString &line : configKeyUsage()) text += QStringLiteral("        %1\n").arg(line);
    text += QStringLiteral("\n"
                           "Exit codes: 0 done, 1 some rows could not be read, 2 usage or value error,\n"
                           "3 the database cannot be opened.");
    return text;
}

} // namespace

StoreToolCommandLine::StoreToolCommandLine()
    : m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help.")),
      m_dataDir(QStringLiteral("data-dir"),
                QStringLiteral("The folder of the database (default: QUILLET_DATA_DIR or the app's data folder)."),
                QStringLiteral("DIR")),
      m_showSecrets(QStringLiteral("show-secrets"), QStringLiteral("Prints stored secrets (enc2) instead of <set>.")) {
    // The description is fixed at construction, which means the settings table is built even for a
    // dump.
    m_parser.setApplicationDescription(description());
    m_parser.addOption(m_help);
    m_parser.addOption(m_dataDir);
    m_parser.addOption(m_showSecrets);
    m_parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("dump or set-config, see above."),
                                   QStringLiteral("<command> [arguments...]"));
}

ToolRequest StoreToolCommandLine::parse(const QStringList &arguments) {
    // parse() reports a bad option by returning false, where QCommandLineParser::process() would
    // end the program itself. The caller can then choose the exit code.
    if (!m_parser.parse(arguments)) throw UsageError(m_parser.errorText());
    ToolRequest request;
    request.dataDir = m_parser.value(m_dataDir);
    request.showSecrets = m_parser.isSet(m_showSecrets);
    // The request's command is Help by default, so returning early is enough. Help wins over a
    // missing or unknown command, but an unknown option has already thrown above.
    if (m_parser.isSet(m_help)) return request;
    // An empty folder means "not given" further on, so an explicit empty value would quietly
    // select the app's own database.
    if (m_parser.isSet(m_dataDir) && request.dataDir.isEmpty()) throw UsageError(QStringLiteral("--data-dir is empty"));

    QStringList positional = m_parser.positionalArguments();
    if (positional.isEmpty()) throw UsageError(QStringLiteral("No command given"));
    // Taking the command off the list leaves just its own arguments, in their order.
    const QString command = positional.takeFirst();
    if (command == QLatin1String("dump"))
        request.command = ToolRequest::Command::Dump;
    else if (command == QLatin1String("set-config"))
        request.command = ToolRequest::Command::SetConfig;
    else
        throw UsageError(QStringLiteral("Unknown command \"%1\"").arg(command));
    request.arguments = positional;
    return request;
}

} // namespace quillet::storetool
