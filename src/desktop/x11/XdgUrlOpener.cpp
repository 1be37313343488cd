#include "XdgUrlOpener.h"

#include "desktop/DesktopLog.h"

#include <QCoro/QCoroFuture>
#include <QProcess>
#include <QPromise>
#include <QSet>
#include <QTimer>

#include <memory>

namespace quillet {

namespace {
// The first answer wins: the opener's end, its failure to start, or the settle time.
struct Answer {
    QPromise<bool> promise;
    bool given = false;
    void give(bool taken) {
        if (given) return;
        given = true;
        promise.addResult(taken);
        promise.finish();
    }
};
// The opener processes until they are deleted. Never destroyed itself: an opener still running
// when this program quits is left to the program it started.
QSet<QProcess *> &openerProcesses() {
    static auto *processes = new QSet<QProcess *>;
    return *processes;
}
} // namespace

XdgUrlOpener::XdgUrlOpener(std::chrono::milliseconds settle) : m_settle(settle) {}

QCoro::Task<bool> XdgUrlOpener::open(QUrl url) {
    if (url.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        qCWarning(desktopLog) << "Not an address that can be opened";
        co_return false;
    }
    auto answer = std::make_shared<Answer>();
    answer->promise.start();
    QFuture<bool> taken = answer->promise.future();
    // Without a parent: a program that xdg-open keeps running in the foreground stays open
    // when this program quits. The process object goes once it has ended.
    auto *process = new QProcess;
    openerProcesses().insert(process);
    QObject::connect(process, &QObject::destroyed, [process] { openerProcesses().remove(process); });
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    // Its messages repeat the address, which may hold what the log must not (a consent
    // page's state, a mail body): only the exit status is logged.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QString scheme = url.scheme();
    QObject::connect(process, &QProcess::finished, process,
                     [answer, process, scheme](int code, QProcess::ExitStatus status) {
                         const bool opened = status == QProcess::NormalExit && code == 0;
                         if (!opened && !answer->given)
                             qCWarning(desktopLog).nospace() << "No application opened the " << scheme
                                                             << ": address (xdg-open ended with " << code << ")";
                         answer->give(opened);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [answer, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        qCWarning(desktopLog) << "No program to open the address with (xdg-open did not start)";
        answer->give(false);
        process->deleteLater();
    });
    QTimer::singleShot(m_settle, process, [answer] { answer->give(true); });
    process->start();
    co_return co_await taken;
}

} // namespace quillet
