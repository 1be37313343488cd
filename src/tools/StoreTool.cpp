/*
 * Parses the command line and hands the request to the matching command, whose result becomes the
 * exit code. Usage errors from the parser and from the commands' own argument checks are all
 * caught here, so they share one message format and exit code.
 */
#include "StoreTool.h"

#include "DumpCommand.h"
#include "SetConfigCommand.h"
#include "StoreToolCommandLine.h"
#include "ToolErrors.h"
#include "ToolOutput.h"

namespace quillet::storetool {

int run(const QStringList &arguments) {
    StoreToolCommandLine commandLine;
    try {
        const ToolRequest request = commandLine.parse(arguments);
        switch (request.command) {
        case ToolRequest::Command::Help:
            printText(commandLine.helpText());
            return exitWith(ExitCode::Ok);
        case ToolRequest::Command::Dump:
            return runDump(request);
        case ToolRequest::Command::SetConfig:
            return runSetConfig(request);
        }
    } catch (const UsageError &e) {
        printError(e.message());
        printError(QStringLiteral("Run quillet-store --help for the commands and settings."));
    }
    return exitWith(ExitCode::UsageFailed);
}

} // namespace quillet::storetool
