// The start-up over a damaged history file, with the real message box on the offscreen
// platform and then the real services over the same data folder.

#include "app/Startup.h"
#include "app/support/RunningApp.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Puts a file that SQLite cannot read where the history belongs, runs checkHistoryFile() over the
// folder, then looks at its answer, at whether a question was asked and at the files left behind.
// Two tests press a button in the real message box; the other two pass a coroutine that notes the
// call and answers quit. The folder is the shared state, so the check has to finish before the
// services open a database in it. The last test spoils a real database in the middle and follows
// the damage from a quick check to a thorough one.
const QByteArray kDamaged = QByteArray("A file that lost its database header.\n").repeated(100);

class DamagedHistoryStartTest : public ::testing::Test, protected RunningApp {
protected:
    // Leaves the 3,800 bytes of kDamaged (38 times 100) under the database's own name. A test that
    // needs another starting point removes that file first.
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kDamaged);
    }
    // Runs after a failed ASSERT too, and in tests that never called registerServices().
    void TearDown() override { shutDown(); }

    QString databasePath() const { return data.filePath(kDatabaseInstanceName + QStringLiteral(".sqlite")); }
    QStringList keptAside() const {
        return QDir(data.path()).entryList({kDatabaseInstanceName + QStringLiteral(".damaged-*")}, QDir::Files);
    }
    static QMessageBox *shownBox() {
        // The visibility test passes over a box that is closed but not yet deleted.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("NativeMessageBox") && w->isVisible())
                return qobject_cast<QMessageBox *>(w);
        return nullptr;
    }
    // Waits for the question and presses the button with `text`.
    static void answer(const QString &text, QString *shownText) {
        // A failed ASSERT leaves just this helper, not the test. The fatal macros also need a void
        // function, so the text goes back through a pointer.
        ASSERT_TRUE(waitUntil([] { return shownBox() != nullptr; }));
        QMessageBox *box = shownBox();
        *shownText = box->text();
        // The text contains a file path, which must be shown literally and not read as markup.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == text) {
                // The click may end the box, so its text was copied earlier and the loop stops
                // here.
                button->click();
                return;
            }
        }
        FAIL() << "No button " << text.toStdString();
    }
};

TEST_F(DamagedHistoryStartTest, KeepingItAsideStartsANewHistoryAndKeepsTheOldFile) {
    // The task runs up to the open question and is awaited after the answer; awaiting it first
    // would leave nobody to press the button.
    QCoro::Task<bool> check = checkHistoryFile(data.path(), askAboutDamagedHistory);
    QString shown;
    answer(QStringLiteral("Keep It Aside and Start a New History"), &shown);
    EXPECT_TRUE(awaitTask(std::move(check)));
    EXPECT_TRUE(shown.contains(QStringLiteral("The history file is damaged"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(databasePath())) << shown.toStdString();

    const QStringList aside = keptAside();
    // Fatal, because first() below needs a non-empty list.
    ASSERT_EQ(aside.size(), 1);
    // The time is written with hyphens instead of colons, and the closing anchor shows that the
    // .sqlite ending is gone.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Quillet-Clipboard-DB\\.damaged-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d$"))
            .match(aside.first())
            .hasMatch())
        << aside.first().toStdString();
    QFile old(data.filePath(aside.first()));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), kDamaged);

    // The real services open a new history in its place and record into it.
    registerServices();
    auto db = locator.get<ObjectDatabase>();
    ClipboardItem item = ClipboardItem::fromText(QStringLiteral("after the damage"));
    db->write([&] { db->clipboardItems().put(item); });
    // A count of exactly 1 shows that the new history began empty.
    EXPECT_EQ(db->read([&] { return db->clipboardItems().count(); }), 1);
    EXPECT_FALSE(db->isReadOnly());
}

TEST_F(DamagedHistoryStartTest, QuittingLeavesTheFileAsItIs) {
    QCoro::Task<bool> check = checkHistoryFile(data.path(), askAboutDamagedHistory);
    QString shown;
    answer(QStringLiteral("Quit"), &shown);
    // False tells the caller not to go on starting; the file must keep both its name and its
    // bytes.
    EXPECT_FALSE(awaitTask(std::move(check)));
    EXPECT_TRUE(keptAside().isEmpty());
    QFile file(databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kDamaged);
}

TEST_F(DamagedHistoryStartTest, AHealthyFileAsksNothing) {
    // With the planted file gone there is no history at all, as on a first start, and that must
    // pass without a question.
    QFile::remove(databasePath());
    bool asked = false;
    // A coroutine lambda reaches its captures through the closure object, so `ask` is a named
    // local that outlives the awaited task.
    DamagedHistoryQuestion ask = [&asked](QString) -> QCoro::Task<DamagedHistoryChoice> {
        asked = true;
        co_return DamagedHistoryChoice::quit;
    };
    EXPECT_TRUE(awaitTask(checkHistoryFile(data.path(), ask)));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(keptAside().isEmpty());
}

// A page of the history overwritten: found only by reading the whole file, which the start
// does after the window's first frame when the last run closed the history.
TEST_F(DamagedHistoryStartTest, DamageFoundAfterTheFirstFrameIsLookedAtByTheNextStart) {
    struct Case {
        const char *name;
        bool damage;
    };
    for (const Case &c : {Case{"healthy", false}, Case{"a page overwritten", true}}) {
        SCOPED_TRACE(c.name);
        // Both rounds share one folder, so the file from SetUp or from the previous round has to
        // go first.
        QFile::remove(databasePath());
        {
            // The inner block releases the database before the file is overwritten below.
            auto db = ObjectDatabase::open(allSchemas(), data.path());
            db->write([&] {
                for (int i = 0; i < 400; ++i) {
                    ClipboardItem item = ClipboardItem::fromText(QString(900, QLatin1Char('a' + i % 26)));
                    db->clipboardItems().put(item);
                }
            });
        }
        if (c.damage) {
            QFile f(databasePath());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Integer division rounds the middle down to a multiple of 4096: a file of 101 blocks
            // gives 50, so writing starts at byte 204,800. The start of the file stays intact.
            f.seek(f.size() / 4096 / 2 * 4096);
            f.write(QByteArray(4096, char(0xFF)));
        }
        bool asked = false;
        DamagedHistoryQuestion ask = [&asked](QString) -> QCoro::Task<DamagedHistoryChoice> {
            asked = true;
            co_return DamagedHistoryChoice::quit;
        };
        // The quick check passes in both rounds, even with the block overwritten.
        EXPECT_TRUE(awaitTask(checkHistoryFile(data.path(), ask, DamageCheck::quick))) << "nothing read whole yet";
        EXPECT_FALSE(asked);

        // Capturing starts before the check is set up, and the check is set up before the window
        // is shown, so neither the message nor the first paint is missed.
        LogCapture log(QStringLiteral("quillet.app"));
        QWidget window;
        checkHistoryAfterFirstPaint(&window, data.path());
        window.resize(200, 100);
        window.show();
        // Waits for either outcome, so a wrong verdict fails at the comparison below and not by
        // running out of time.
        ASSERT_TRUE(waitUntil([&] {
            return log.joined().contains(QStringLiteral("no damage")) ||
                   log.joined().contains(QStringLiteral("the next start offers"));
        })) << log.joined().toStdString();
        EXPECT_EQ(databaseNeedsThoroughCheck(data.path()), c.damage);
        if (c.damage) {
            // The answer is quit, so the check returns false; in the healthy round this is skipped
            // and `asked` stays false.
            EXPECT_FALSE(awaitTask(checkHistoryFile(data.path(), ask, DamageCheck::thorough)));
        }
        EXPECT_EQ(asked, c.damage);
    }
}

} // namespace
