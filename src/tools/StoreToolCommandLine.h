#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace quillet::storetool {

// What the command line asks for.
struct ToolRequest {
    enum class Command { Help, Dump, SetConfig };
    Command command = Command::Help;
    QString dataDir; // empty: the app's data folder
    bool showSecrets = false;
    QStringList arguments; // the command's own arguments
};

// The options and commands of quillet-store, over QCommandLineParser.
class StoreToolCommandLine {
public:
    StoreToolCommandLine();

    // Reads the arguments, the program name first. Throws UsageError.
    ToolRequest parse(const QStringList &arguments);
    QString helpText() const { return m_parser.helpText(); }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_dataDir;
    QCommandLineOption m_showSecrets;
};

} // namespace quillet::storetool
