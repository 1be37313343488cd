// quillet-store: prints the local database as JSON lines, read-only, and writes the
// settings row before the app starts.

#include "StoreTool.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // The app's own names, so the platform's application-data folder is the app's.
    QCoreApplication::setApplicationName(QStringLiteral("Quillet Clipboard"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillet"));
    return quillet::storetool::run(QCoreApplication::arguments());
}
