// Serves the test backend in a process of its own until its standard input closes, so a
// benchmark measures the client's memory without the server's. Prints "<port> <api key>"
// once it listens. The arguments seed it, in order: "--user EMAIL PASSWORD" adds a user,
// "--texts N CHARS" adds N text rows of another device, each text CHARS characters long,
// owned by the user added last.

#include "TestBackend.h"
#include "model/ClipboardItem.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

using namespace quillet;

namespace {

// A text of `chars` characters that starts with `n`, so no two rows are alike.
QString seededText(int n, qint64 chars) {
    QString text = QStringLiteral("a text copied on the other device, number %1 ").arg(n);
    const QString filler = QStringLiteral("lorem ipsum dolor sit amet ");
    while (text.size() < chars) text += filler;
    text.truncate(chars);
    return text;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    testbackend::TestBackend backend;
    if (!backend.start()) return 1;
    const QStringList args = app.arguments();
    QString userId;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--user") && i + 2 < args.size()) {
            userId = backend.addUser(args[i + 1], args[i + 2]);
            i += 2;
        } else if (args[i] == QLatin1String("--texts") && i + 2 < args.size() && !userId.isEmpty()) {
            const int n = args[i + 1].toInt();
            const qint64 chars = args[i + 2].toLongLong();
            const DateTime now = DateTime::now();
            for (int k = 0; k < n; ++k) {
                ClipboardItem item = ClipboardItem::fromText(seededText(k, chars), std::nullopt, userId);
                item.deviceId = QStringLiteral("other-device");
                item.modified = now.addSeconds(-3600 + k % 3000).toUtc();
                backend.insertRow(QStringLiteral("clipboard_items"), item.toJson().toQJsonObject());
            }
            i += 2;
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    std::printf("%d %s\n", backend.url().port(), qPrintable(backend.apiKey()));
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
    });
    return app.exec();
}
