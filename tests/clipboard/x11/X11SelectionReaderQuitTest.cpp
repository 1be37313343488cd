// The reader at application quit. Each test makes its own application object.

#include "support/X11TestSupport.h"

#include "clipboard/x11/X11SelectionReader.h"
#include "model/Errors.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testsupport::awaitTask;
using testsupport::OwnerProcess;

TEST(X11SelectionReaderQuitTest, QuitStopsTheWorkerAndFailsWhatIsPending) {
    QUILLET_REQUIRE_X11_DISPLAY();
    int argc = 1;
    char name[] = "clipboard_x11_quit_test";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString textFile = files.filePath(QStringLiteral("text.txt"));
    QFile file(textFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("unsaid");
    file.close();
    // The target is named, so its atom exists and the request goes to the owner.
    OwnerProcess silent;
    ASSERT_TRUE(silent.startOwner(
        QStringList{QStringLiteral("--target"), QStringLiteral("text/plain=") + textFile, QStringLiteral("--silent")}));
    X11SelectionReader reader;
    QCoro::Task<std::optional<QByteArray>> pending = reader.read(QStringLiteral("text/plain"), 8s);

    QTimer::singleShot(100ms, &application, &QCoreApplication::quit);
    application.exec(); // emits aboutToQuit on the way out

    try {
        awaitTask(std::move(pending));
        ADD_FAILURE() << "the pending request succeeded";
    } catch (const TimeoutError &error) {
        ADD_FAILURE() << "the pending request waited for its time-out: " << error.message().toStdString();
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("shut down"))) << error.message().toStdString();
    }
    EXPECT_THROW(awaitTask(reader.targets(1s)), Error);
}

} // namespace
} // namespace quillet
