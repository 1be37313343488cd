#include "ToolOutput.h"

#include <cstdio>

namespace quillet::storetool {

namespace {

void writeAll(std::FILE *stream, const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace

void printLine(const QByteArray &line) {
    writeAll(stdout, line);
    std::fputc('\n', stdout);
}

void printLine(const QString &line) { printLine(line.toUtf8()); }

void printError(const QString &message) {
    std::fflush(stdout); // keeps the order of data lines and messages when both go to one place
    writeAll(stderr, QStringLiteral("quillet-store: %1\n").arg(message).toUtf8());
    std::fflush(stderr);
}

void printText(const QString &text) { writeAll(stdout, text.toUtf8()); }

} // namespace quillet::storetool
