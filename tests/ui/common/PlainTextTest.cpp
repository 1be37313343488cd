// Texts that come from the user or the backend are shown as they are, never read as markup.

#include "ui/common/ConfirmDialog.h"
#include "ui/common/EmptyPlaceholder.h"
#include "ui/common/PageAppBar.h"
#include "ui/common/ProTipCard.h"
#include "ui/common/WarningCard.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include <functional>
#include <memory>

using namespace quillet;

namespace {

const QString kMarkup = QStringLiteral("<b>x</b>");

// A label that reads its text as markup shows a bold "x" and needs a few pixels; shown as it
// is, the text needs the width of all its characters.
void expectShownLiterally(QWidget &view, const char *labelName) {
    auto *label = view.findChild<QLabel *>(QString::fromLatin1(labelName));
    ASSERT_NE(label, nullptr) << labelName;
    ASSERT_EQ(label->text(), kMarkup) << labelName;
    view.ensurePolished();
    label->ensurePolished();
    const int literal = QFontMetrics(label->font()).horizontalAdvance(kMarkup);
    EXPECT_GE(label->sizeHint().width(), literal) << labelName << " reads its text as markup";
}

TEST(PlainTextTest, TitlesAndMessagesShowTheirMarkupLiterally) {
    struct Case {
        const char *view;
        std::function<std::unique_ptr<QWidget>()> make;
        std::vector<const char *> labels;
    };
    const Case cases[] = {
        {"confirm dialog",
         [] {
             return std::make_unique<ConfirmDialogPanel>(ConfirmDialog{kMarkup, kMarkup});
         },
         {"confirmDialogTitle", "confirmDialogMessage"}},
        {"page app bar", [] { return std::make_unique<PageAppBar>(kMarkup); }, {"appBarTitle"}},
        {"empty placeholder", [] { return std::make_unique<EmptyPlaceholder>(kMarkup); }, {"emptyPlaceholderMessage"}},
        {"warning card",
         [] { return std::make_unique<WarningCard>(QColor(0xFFFF5722), kMarkup, kMarkup); },
         {"warningCardTitle", "warningCardText"}},
        {"pro tip", [] { return std::make_unique<ProTipCard>(kMarkup); }, {"proTipHint"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view);
        const std::unique_ptr<QWidget> view = c.make();
        for (const char *label : c.labels) expectShownLiterally(*view, label);
    }
}

} // namespace
