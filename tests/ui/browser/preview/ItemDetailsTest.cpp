// Saving the edit panel's title and description over the real persistence holder and a real
// database, and the panel's checks while the user types.

#include "ui/browser/preview/ItemDetails.h"
#include "ui/browser/OfflineStoreTest.h"
#include "ui/browser/preview/EditDetailsPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Rows go in and come out through db directly, while the edit goes through saveItemDetails on the
// offline holder, so the checks see what was written. The two panel tests at the end store
// nothing: they build EditDetailsPanel on an item and read its widgets and callbacks.
class ItemDetailsTest : public OfflineStoreTest {
protected:
    // The item is taken by value and handed back after put(), because the tests go on with the id
    // of the object that put() was given.
    ClipboardItem stored(ClipboardItem item) {
        db->clipboardItems().put(item);
        return item;
    }
    ClipboardItem row(qint64 id) { return db->clipboardItems().get(id).value(); }

    // Saves and waits for the holder to report the row written.
    bool saveAndWait(qint64 id, ItemDetailsEdit edit) {
        // Read before the save starts, so that a write reported before the wait begins still
        // counts: from 3, the wait ends at 4.
        const int before = saved;
        const bool started = run(saveItemDetails(offline, id, std::move(edit)));
        // A refused save writes no row, and waiting for one would use up the ten seconds and fail.
        if (started) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return saved > before; }, 10000));
        }
        return started;
    }

    // Both collection ids stay empty here, and an empty id is saved as no collection. A test that
    // wants the item to stay in its collection has to fill them in.
    static ItemDetailsEdit titled(QString title, QString description = {}) {
        ItemDetailsEdit edit;
        edit.title = std::move(title);
        edit.description = std::move(description);
        return edit;
    }
};

TEST_F(ItemDetailsTest, TitleAndDescriptionLengths) {
    struct Case {
        int titleLength;
        int descriptionLength;
        bool saves;
    };
    // 100 and 255 are the longest that still save. Each limit is tried with the other field empty,
    // so that a refusal can come from one field alone, and the last case has both at their limit.
    const Case cases[] = {{100, 0, true}, {101, 0, false}, {0, 255, true}, {0, 256, false}, {100, 255, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.titleLength << " / " << c.descriptionLength);
        const ClipboardItem item = stored(ClipboardItem::fromText("body"));
        const QString title(c.titleLength, QLatin1Char('t'));
        const QString description(c.descriptionLength, QLatin1Char('d'));
        EXPECT_EQ(saveAndWait(item.id, titled(title, description)), c.saves);
        const ClipboardItem after = row(item.id);
        if (c.saves) {
            // A field of length 0 is stored as no value, so in the case 0 / 255 value_or() gives
            // the empty string that the empty title equals.
            EXPECT_EQ(after.title.value_or(QString()), title);
            EXPECT_EQ(after.description.value_or(QString()), description);
        } else {
            EXPECT_FALSE(after.title);
            EXPECT_FALSE(after.description);
        }
    }
}

TEST_F(ItemDetailsTest, BlanksClearTheFieldsAndTextIsTrimmed) {
    ClipboardItem item = ClipboardItem::fromText("body");
    item.title = QStringLiteral("old title");
    item.description = QStringLiteral("old description");
    item = stored(item);
    ASSERT_TRUE(saveAndWait(item.id, titled("   \n  ", " \t\n ")));
    EXPECT_FALSE(row(item.id).title);
    EXPECT_FALSE(row(item.id).description);

    ASSERT_TRUE(saveAndWait(item.id, titled("  A title \n", "\n line one\nline two  ")));
    EXPECT_EQ(row(item.id).title, QStringLiteral("A title"));
    EXPECT_EQ(row(item.id).description, QStringLiteral("line one\nline two"));

    // The lines keep their break; what the sanitiser takes out goes from each line.
    ASSERT_TRUE(saveAndWait(item.id, titled(QString::fromUtf8("zero\u200Bwidth"), "first\r\nsecond\tpart\u00AD")));
    // The zero-width space goes and closes the gap in the title. In the description CR LF becomes
    // a single LF, while the tab and the soft hyphen go without a space in their place.
    EXPECT_EQ(row(item.id).title, QStringLiteral("zerowidth"));
    EXPECT_EQ(row(item.id).description, QStringLiteral("first\nsecondpart"));
}

TEST_F(ItemDetailsTest, SaveKeepsWhatChangedWhileThePreviewWasOpen) {
    ClipboardItem item = ClipboardItem::fromText("body");
    item.collectionId = 4;
    item.serverCollectionId = 40;
    item = stored(item);
    const ClipboardItem shown = item; // what the preview read when it opened

    // Meanwhile the item was copied back twice and reached the backend.
    ClipboardItem meanwhile = row(item.id);
    meanwhile.copiedCount = 2;
    meanwhile.serverId = 77;
    db->clipboardItems().put(meanwhile);

    // The edit is given the title and the two collection ids, so the count of 2 and the server id
    // 77 can survive only if the save starts from the row as it is now. Writing back shown would
    // undo both.
    ItemDetailsEdit edit = titled("named");
    edit.collectionId = shown.collectionId;
    edit.serverCollectionId = shown.serverCollectionId;
    ASSERT_TRUE(saveAndWait(shown.id, edit));
    const ClipboardItem after = row(item.id);
    EXPECT_EQ(after.title, QStringLiteral("named"));
    EXPECT_EQ(after.copiedCount, 2);
    EXPECT_EQ(after.serverId, 77);
    EXPECT_EQ(after.collectionId, 4);
    EXPECT_EQ(after.serverCollectionId, 40);
}

TEST_F(ItemDetailsTest, ClearedCollectionClearsBothIds) {
    ClipboardItem item = ClipboardItem::fromText("body");
    item.collectionId = 4;
    item.serverCollectionId = 40;
    item = stored(item);
    ASSERT_TRUE(saveAndWait(item.id, titled("t")));
    EXPECT_FALSE(row(item.id).collectionId);
    EXPECT_FALSE(row(item.id).serverCollectionId);
}

TEST_F(ItemDetailsTest, DeletedItemIsNotWrittenBack) {
    const ClipboardItem item = stored(ClipboardItem::fromText("body"));
    db->clipboardItems().remove(item.id);
    EXPECT_FALSE(saveAndWait(item.id, titled("named")));
    EXPECT_FALSE(db->clipboardItems().get(item.id));
    // Asking by the old id would miss a row put back under a new one; the count would not.
    EXPECT_EQ(db->clipboardItems().count(), 0);
}

// What a tap outside the preview asks about: any field or the collection changed from the item.
TEST_F(ItemDetailsTest, PanelKnowsWhenItHoldsUnsavedEdits) {
    ClipboardItem item = ClipboardItem::fromText("body");
    item.title = QStringLiteral("start");
    EditDetailsPanel panel(item, false, {});
    EXPECT_FALSE(panel.hasUnsavedEdits());
    panel.titleField()->setText("started");
    EXPECT_TRUE(panel.hasUnsavedEdits());
    // Going back to the first text counts as no change, so the panel compares with the item and
    // does not merely note that something was typed.
    panel.titleField()->setText("start");
    EXPECT_FALSE(panel.hasUnsavedEdits());
    panel.descriptionField()->setPlainText("about it");
    EXPECT_TRUE(panel.hasUnsavedEdits());
    panel.descriptionField()->setPlainText(QString());
    panel.setCollection(7, std::nullopt);
    EXPECT_TRUE(panel.hasUnsavedEdits());
}

TEST_F(ItemDetailsTest, PanelChecksWhileTypingAndSavesOnlyValidFields) {
    ClipboardItem item = ClipboardItem::fromText("body");
    item.title = QStringLiteral("start");
    item.collectionId = 3;
    std::optional<ItemDetailsEdit> handed;
    int cancelled = 0;
    EditDetailsPanel panel(item, false,
                           {[&](ItemDetailsEdit edit) { handed = std::move(edit); }, [&] { ++cancelled; }});
    EXPECT_EQ(panel.titleField()->text(), "start");
    EXPECT_TRUE(panel.titleError()->isHidden());

    panel.titleField()->setText(QString(101, QLatin1Char('x')));
    EXPECT_FALSE(panel.titleError()->isHidden());
    // The same text as every other form's length rule (the collection editor's).
    EXPECT_EQ(panel.titleError()->text(), "The field must be at most 100 characters long");
    panel.saveButton()->click();
    EXPECT_FALSE(handed);

    panel.titleField()->setText(QString(100, QLatin1Char('x')));
    EXPECT_TRUE(panel.titleError()->isHidden());
    panel.descriptionField()->setPlainText(QString(256, QLatin1Char('y')));
    EXPECT_FALSE(panel.descriptionError()->isHidden());
    panel.saveButton()->click();
    EXPECT_FALSE(handed);

    panel.descriptionField()->setPlainText("fine");
    panel.saveButton()->click();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->title, QString(100, QLatin1Char('x')));
    EXPECT_EQ(handed->description, "fine");
    // The collection was not touched, yet the edit must carry it, since an edit without it would
    // take the item out of its collection.
    EXPECT_EQ(handed->collectionId, 3);

    panel.cancelButton()->click();
    EXPECT_EQ(cancelled, 1);
}

} // namespace
