#pragma once

#include <QByteArray>
#include <QString>

namespace quillet::storetool {

// One line of output data on stdout (a JSON object of the dump, a confirmation).
void printLine(const QByteArray &line);
void printLine(const QString &line);
// A message on stderr, prefixed with the tool's name. Never pass a stored secret.
void printError(const QString &message);
// Text on stdout as it is (the usage text).
void printText(const QString &text);

} // namespace quillet::storetool
