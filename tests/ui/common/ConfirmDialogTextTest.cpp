// The confirm dialog in the program's fonts, in a real window: its texts show whole at every
// window width.

#include "base/i18n/AppFonts.h"
#include "support/AppliedTheme.h"
#include "support/AwaitTask.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace quillet;
using quillet::testsupport::awaitTask;
using quillet::testsupport::waitUntil;

namespace {

struct TextCase {
    const char *name;
    int windowWidth;
    ConfirmDialog dialog;
    friend void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }
};

class ConfirmDialogTextTest : public ::testing::TestWithParam<TextCase> {
protected:
    static void SetUpTestSuite() {
        // Poppins has a tall ascent: it is what the dialog must make room for. Without the
        // fonts (a build without the download) the system font is measured instead.
        loadAppFonts(appFontsFolder());
    }
};

TEST_P(ConfirmDialogTextTest, ShowsTheWholeTitleAndMessage) {
    const TextCase &c = GetParam();
    // The program's style sheet: it gives the buttons their padding.
    testsupport::AppliedTheme applied;
    applied.apply(0xFF6750A4, theme::Brightness::light);
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Page"), &window));
    window.resize(c.windowWidth, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QCoro::Task<bool> asking = showConfirmDialog(c.dialog, &window);
    DialogHost *host = DialogHost::forWindow(&window);
    ASSERT_TRUE(waitUntil([&] { return host->topPanel() && host->topPanel()->isVisible(); }));
    QWidget *panel = host->topPanel();
    auto *title = panel->findChild<QLabel *>(QStringLiteral("confirmDialogTitle"));
    auto *message = panel->findChild<QLabel *>(QStringLiteral("confirmDialogMessage"));
    ASSERT_TRUE(title && message);
    // Every layout request that has come is handled before the labels are measured.
    for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const QString shot = QDir::temp().filePath(QStringLiteral("confirm-dialog-%1.png").arg(c.name));
    EXPECT_TRUE(window.grab().toImage().save(shot));

    EXPECT_GE(message->height(), message->heightForWidth(message->width()))
        << "the message is clipped; see " << shot.toStdString();
    EXPECT_GE(title->height(), QFontMetrics(title->font()).height()) << "the title is clipped at the top";
    EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "the title lacks a line";
    // Both lie whole inside the panel, and the panel whole inside the window.
    EXPECT_TRUE(panel->rect().contains(message->geometry())) << "the panel cuts the message off";
    EXPECT_TRUE(panel->rect().contains(title->geometry())) << "the panel cuts the title off";
    EXPECT_TRUE(window.rect().contains(panel->geometry()));
    host->close(panel);
    EXPECT_FALSE(awaitTask(std::move(asking)));
}

const ConfirmDialog kGermanDiscard{
    QStringLiteral("Änderungen verwerfen?"),
    QStringLiteral("Deine Änderungen wurden nicht gespeichert. Ohne Speichern schließen?")};
const ConfirmDialog kLongMessage{
    QStringLiteral("Élan über Ärger?"),
    QStringLiteral("Logging out deletes the whole clipboard history on this device. Its collections and files go "
                   "with it. Nothing of it can be restored afterwards, not even from the account.")};

INSTANTIATE_TEST_SUITE_P(Widths, ConfirmDialogTextTest,
                         ::testing::Values(TextCase{"germanDiscardWide", 1280, kGermanDiscard},
                                           TextCase{"germanDiscardNarrow", 400, kGermanDiscard},
                                           TextCase{"longMessageWide", 1280, kLongMessage},
                                           TextCase{"longMessageNarrow", 400, kLongMessage}),
                         [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

} // namespace
