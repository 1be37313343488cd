// The collection editor, the chooser and its tile as widgets over a real database: the
// editor's texts and validation, what a save stores, the chooser's rows and the tile's texts.

#include "../frame/FrameTestSupport.h"
#include "base/theme/ThemeStyle.h"
#include "store/local/LocalStoreFixture.h"
#include "store/repository/ClipCollectionRepository.h"
#include "support/AppliedTheme.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/collections/CollectionChooser.h"
#include "ui/browser/collections/CollectionForm.h"
#include "ui/browser/collections/NoCollectionsView.h"
#include "ui/browser/list/ClipColors.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"
#include "ui/common/TextLengthLimit.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Puts a collection holder over the real local database and lets the tests drive the widgets
// directly, through their fields and buttons, before comparing the labels and the rows. Rows are
// read from the database and not from the holder, so they show what was really stored. A form's
// save runs on after the call has returned, so settle() has to come between saving and reading
// rows. A form asks to be closed through a callback, which the fixture merely counts. The last
// tests of the file look at the pixels of the form's buttons under several themes.
class CollectionEditorTest : public LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        // With the offline sign-in and this device id, what the form saves belongs to "local_user"
        // on "device-1", as the save test checks.
        holder = std::make_shared<ClipCollectionHolder>(
            auth.holder, std::make_shared<ClipCollectionRepository>(nullptr, collections), QStringLiteral("device-1"));
    }
    // Writes to the database past the holder, so a holder that has already loaded sees the row
    // only after load(true). The returned copy carries the id by which the tests find the row
    // again.
    ClipCollection storeCollection(QString title, Opt<QString> description = std::nullopt) {
        ClipCollection c;
        c.title = std::move(title);
        c.description = std::move(description);
        c.emoji = QStringLiteral("📁");
        c.created = DateTime::now();
        db->clipCollections().put(c);
        return c;
    }
    // Closing is counted and nothing else happens, so a form stays usable after a save, and a
    // count of 0 means that it did not ask to be closed.
    CollectionForm::Services formServices() {
        CollectionForm::Services services;
        services.collections = holder;
        services.close = [this] { ++closed; };
        return services;
    }
    QList<ClipCollection> rows() { return db->clipCollections().query().findAll(); }
    // Lets the save that the form started without waiting reach the store.
    void settle() {
        // Several rounds, since work done in one may post more for the next. The number is fixed
        // instead of waiting for a row, because the callers also use it where nothing must be
        // stored.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    frametest::OfflineAuth auth;
    std::shared_ptr<ClipCollectionHolder> holder;
    int closed = 0;
};

TEST_F(CollectionEditorTest, HeadingsAndTheFieldsOfANewAndOfAnExistingCollection) {
    // No collection means a new one; the last argument chooses between the dialog (false) and the
    // compact page (true).
    CreateEditCollectionPage fresh(std::nullopt, formServices(), false);
    EXPECT_EQ(fresh.headingLabel()->text(), "Create Collection");
    EXPECT_EQ(fresh.size(), QSize(550, 550));
    EXPECT_EQ(fresh.form()->emojiButton()->text(), "🏆");
    EXPECT_EQ(fresh.form()->titleField()->placeholderText(), "Title");
    EXPECT_TRUE(fresh.form()->titleField()->text().isEmpty());

    const ClipCollection existing = storeCollection("Work", QStringLiteral("Things"));
    CreateEditCollectionPage editing(existing, formServices(), true);
    EXPECT_EQ(editing.headingLabel(), nullptr) << "the compact page has its heading in the app bar";
    EXPECT_EQ(editing.form()->emojiButton()->text(), "📁");
    EXPECT_EQ(editing.form()->titleField()->text(), "Work");
    EXPECT_EQ(editing.form()->descriptionField()->toPlainText(), "Things");
    // The text for the app bar comes from this function, as the compact page has no label to read
    // it from.
    EXPECT_EQ(CreateEditCollectionPage::heading(true), "Edit Collection");
}

// The editor holds unsaved edits once its emoji, title or description differs from what it
// opened with, and no longer when they are changed back.
TEST_F(CollectionEditorTest, TheFormKnowsWhenItHoldsUnsavedEdits) {
    const ClipCollection existing = storeCollection("Work", QStringLiteral("Things"));
    // Each entry changes one field and leaves the other two alone, so a field missing from the
    // comparison shows up by name. Title and description are appended to, which makes a difference
    // whether they were empty or not.
    struct Change {
        const char *what;
        std::function<void(CollectionForm &)> change;
    };
    const Change changes[] = {
        {"emoji", [](CollectionForm &f) { f.setEmoji(QStringLiteral("🎵")); }},
        {"title", [](CollectionForm &f) { f.titleField()->setText(f.titleField()->text() + "s"); }},
        {"description",
         [](CollectionForm &f) { f.descriptionField()->setPlainText(f.descriptionField()->toPlainText() + "!"); }},
    };
    // Two starting points by three changes, six forms in all, each built afresh.
    for (const Opt<ClipCollection> &opened : {Opt<ClipCollection>(), Opt<ClipCollection>(existing)}) {
        for (const Change &c : changes) {
            SCOPED_TRACE(testing::Message() << c.what << (opened ? " of an existing collection" : " of a new one"));
            CollectionForm form(opened, formServices());
            EXPECT_FALSE(form.hasUnsavedEdits());
            // Taken from the form and not from the stored collection, because a new form has
            // starting values of its own, such as its default emoji.
            const QString emoji = form.emoji();
            const QString title = form.titleField()->text();
            const QString description = form.descriptionField()->toPlainText();
            c.change(form);
            EXPECT_TRUE(form.hasUnsavedEdits());
            // The free function is asked with the widget and must agree with the form's own
            // answer.
            EXPECT_TRUE(holdsUnsavedEdits(&form));
            // Putting the old values back has to clear the state, so a mere "was touched" flag
            // would fail here.
            form.setEmoji(emoji);
            form.titleField()->setText(title);
            form.descriptionField()->setPlainText(description);
            EXPECT_FALSE(form.hasUnsavedEdits());
        }
    }
}

// The editor the chooser opens without a route: with a typed title, Escape and (in a narrow
// window) the back arrow ask "Discard changes?" first; "Cancel" keeps the editor, "Confirm"
// closes it and stores nothing. Untouched, it closes at once.
TEST_F(CollectionEditorTest, TheInlineEditorAsksBeforeItDropsATypedTitle) {
    struct Case {
        int width;
        const char *way; // "Escape" or the name of the button clicked
        bool edited;
    };
    // There is no "back" case at 900, since the arrow belongs to the narrow layout.
    const Case cases[] = {{400, "Escape", true},  {400, "back", true},  {900, "Escape", true},
                          {400, "Escape", false}, {400, "back", false}, {900, "Escape", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.way << " at " << c.width << (c.edited ? ", edited" : ", untouched"));
        QWidget window;
        window.resize(c.width, 700);
        window.show();
        showCreateCollectionInline(&window, formServices());
        DialogHost *host = DialogHost::forWindow(&window);
        auto *form = window.findChild<CollectionForm *>();
        ASSERT_NE(form, nullptr);
        if (c.edited) form->titleField()->setText(QStringLiteral("Work"));
        // Leaves the editor the way the case says. Escape goes to the title field, where the
        // typing user's focus is; the arrow is looked up by object name from the form's top-level
        // window, as it lies outside the form.
        auto leave = [&] {
            if (QString::fromLatin1(c.way) == "Escape") {
                QTest::keyClick(form->titleField(), Qt::Key_Escape);
            } else {
                auto *back = form->window()->findChild<QToolButton *>(QString::fromLatin1(c.way));
                ASSERT_NE(back, nullptr);
                back->click();
            }
        };
        // Looks at the top panel anew on each call, so no pointer to a closed question is kept;
        // null when the top panel is something else or there is none.
        auto question = [host] { return dynamic_cast<ConfirmDialogPanel *>(host->topPanel()); };
        leave();
        if (!c.edited) {
            // The panel may take a few turns of the event loop to go, so its absence is waited
            // for.
            EXPECT_TRUE(waitUntil([&] { return host->topPanel() == nullptr; }));
            continue;
        }
        ASSERT_NE(question(), nullptr) << "the editor closed without asking";
        EXPECT_EQ(question()->titleLabel()->text(), "Discard changes?");
        question()->cancelButton()->click();
        ASSERT_TRUE(waitUntil([&] { return question() == nullptr; }));
        // Makes sure that the editor survived "Cancel" before the pointer taken at the start is
        // used again.
        ASSERT_NE(window.findChild<CollectionForm *>(), nullptr);
        EXPECT_EQ(form->titleField()->text(), "Work");
        leave();
        ASSERT_NE(question(), nullptr);
        question()->confirmButton()->click();
        EXPECT_TRUE(waitUntil([&] { return host->topPanel() == nullptr; }));
        // Gives a save started by mistake the time to reach the store, without which the empty
        // list would prove little.
        settle();
        EXPECT_TRUE(rows().isEmpty());
    }
}

TEST_F(CollectionEditorTest, TitleRulesAndWhatASaveStores) {
    run(holder->load());
    // A case with a message is one the form refuses; its stored values are then not looked at.
    struct Case {
        const char *name;
        QString title;
        QString description;
        Opt<QString> message; // none: saved
        QString storedTitle;
        Opt<QString> storedDescription;
    };
    // The length rule is tried on both sides of its limit, at 100 and 101. The required rule looks
    // at the text as typed: three blanks pass it and are trimmed on saving to an empty title,
    // while a description that is empty after trimming is stored as none. "  Work " is stored as
    // "Work".
    const Case cases[] = {
        {"empty title", "", "", QStringLiteral("The field is required"), {}, {}},
        {"101 characters",
         QString(101, u'a'),
         "",
         QStringLiteral("The field must be at most 100 characters long"),
         {},
         {}},
        {"100 characters", QString(100, u'a'), "", std::nullopt, QString(100, u'a'), std::nullopt},
        {"blanks only", "   ", "   ", std::nullopt, "", std::nullopt},
        {"trimmed", "  Work ", " notes ", std::nullopt, "Work", QStringLiteral("notes")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows of earlier cases stay in the database, so the count is compared with the one
        // before this case, not with a fixed number.
        const qsizetype before = rows().size();
        closed = 0;
        CollectionForm form(std::nullopt, formServices());
        form.titleField()->setText(c.title);
        form.descriptionField()->setPlainText(c.description);
        // The result tells at once whether the title passed; the storing itself follows later,
        // hence settle().
        EXPECT_EQ(form.save(), !c.message.has_value());
        settle();
        if (c.message) {
            EXPECT_EQ(form.titleMessage()->text(), *c.message);
            EXPECT_EQ(rows().size(), before) << "nothing is saved";
            EXPECT_EQ(closed, 0);
            continue;
        }
        EXPECT_EQ(closed, 1);
        ASSERT_EQ(rows().size(), before + 1);
        // One row was added to the count taken before, and it is read as the last of the query.
        const ClipCollection stored = rows().last();
        EXPECT_EQ(stored.title, c.storedTitle);
        EXPECT_EQ(stored.description, c.storedDescription);
        EXPECT_EQ(stored.emoji, "🏆") << "the default emoji";
        EXPECT_EQ(stored.userId, "local_user");
        EXPECT_EQ(stored.deviceId, "device-1");
    }
}

TEST_F(CollectionEditorTest, TheTitleMessageIsInTheSchemesErrorColour) {
    CollectionForm form(std::nullopt, formServices());
    // Two colours in turn on the same form, so a colour read once at construction would fail the
    // second round.
    for (const QColor error : {QColor(0xFF8B0000), QColor(0xFFF2B8B5)}) {
        // The scheme's colours are passed around as properties of the application object.
        qApp->setProperty("quillet.color.error", error);
        // The theme sets the palette after the colours.
        QPalette changed = form.palette();
        // The base colour is changed merely to make the palette a different one: Qt sends no
        // palette change for an equal palette, and the form would have no occasion to pick up the
        // new error colour.
        changed.setColor(QPalette::Base, error);
        form.setPalette(changed);
        // An empty title makes save() fail, which brings up the message whose colour is checked.
        form.titleField()->clear();
        EXPECT_FALSE(form.save());
        EXPECT_EQ(form.titleMessage()->palette().color(QPalette::WindowText), error);
    }
    // The application object outlives this test. Setting an invalid QVariant removes the property,
    // so later tests do not inherit the last colour.
    qApp->setProperty("quillet.color.error", QVariant());
}

TEST_F(CollectionEditorTest, TheDescriptionStopsAt255) {
    CollectionForm form(std::nullopt, formServices());
    // The limit holds for text set by the program as well: of 300 characters the first 255 stay,
    // and the counter shows the length after the cut.
    form.descriptionField()->setPlainText(QString(300, u'd'));
    EXPECT_EQ(form.descriptionField()->toPlainText().size(), 255);
    EXPECT_EQ(form.descriptionCounter()->text(), "255/255");
}

// At the limit, what is typed or pasted anywhere in the description keeps only the part that
// fits at that place: the text after it stays, the cursor stays after what was kept, and an
// emoji goes in whole or not at all.
TEST_F(CollectionEditorTest, TheDescriptionRefusesWhatDoesNotFitWhereItIsInserted) {
    const QString emoji = QStringLiteral("😀");
    struct Case {
        const char *what;
        QString start;
        int at;
        QString inserted;
        QString expected;
        int cursor;
    };
    // 100 + 155 = 255 leaves no room; the next text has 100 + 150 = 250 and so leaves 5.
    const QString full = QString(100, u'a') + QString(155, u'z');
    const QString nearly = QString(100, u'a') + QString(150, u'z');
    // Lengths count UTF-16 units, of which this emoji takes two. At 254 one unit is free, so the
    // emoji is dropped whole. At 252 three are free: the first emoji takes two, the second does
    // not fit in the last one, and the cursor ends at 2. In the last case the cursor ends at 5 + 2
    // = 7.
    const QList<Case> cases = {
        {"typed in the middle of a full text", full, 100, QStringLiteral("x"), full, 100},
        {"pasted in the middle, five of ten fit", nearly, 100, QStringLiteral("0123456789"),
         QString(100, u'a') + QStringLiteral("01234") + QString(150, u'z'), 105},
        {"an emoji with room for half of it", QString(254, u'd'), 254, emoji, QString(254, u'd'), 254},
        {"two emojis with room for one and a half", QString(252, u'd'), 0, emoji + emoji, emoji + QString(252, u'd'),
         2},
        {"text that fits", QString(10, u'd'), 5, emoji, QString(5, u'd') + emoji + QString(5, u'd'), 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CollectionForm form(std::nullopt, formServices());
        QPlainTextEdit *field = form.descriptionField();
        field->setPlainText(c.start);
        // Setting the text puts the cursor back to the start, so it is placed afterwards.
        // textCursor() returns a copy, which has no effect on the field until it is set again.
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(c.at);
        field->setTextCursor(cursor);
        field->insertPlainText(c.inserted);
        const QString kept = field->toPlainText();
        EXPECT_EQ(kept, c.expected);
        EXPECT_EQ(field->textCursor().position(), c.cursor);
        // An empty text has no last character to ask for. A high surrogate at the very end would
        // be the first half of an emoji that was cut.
        EXPECT_FALSE(kept.isEmpty() ? false : kept.back().isHighSurrogate()) << "no half of a pair at the end";
        EXPECT_EQ(form.descriptionCounter()->text(), QStringLiteral("%1/255").arg(kept.size()));
    }
}

// The second argument is the room left and the result is the number of units to keep. A room below
// zero counts as none. For "a" followed by an emoji and a room of 2, a plain cut would fall inside
// the pair, so the answer is 1.
TEST(TextLengthLimit, KeepsTheStartThatFitsWithoutSplittingAPair) {
    const QString pair = QStringLiteral("😀");
    EXPECT_EQ(fittingInsertion(u"abc", 5), 3);
    EXPECT_EQ(fittingInsertion(u"abc", 2), 2);
    EXPECT_EQ(fittingInsertion(u"abc", -1), 0);
    EXPECT_EQ(fittingInsertion(pair, 1), 0);
    EXPECT_EQ(fittingInsertion(pair, 2), 2);
    EXPECT_EQ(fittingInsertion(QStringLiteral("a") + pair, 2), 1);
}

TEST_F(CollectionEditorTest, TheChooserListsTheCollectionsWithTheCurrentOneSelected) {
    run(holder->load());
    // Nothing is stored yet, so the chooser opens on its empty view instead of the list.
    CollectionChooserDialog empty(holder, std::nullopt, {});
    EXPECT_EQ(empty.titleLabel()->text(), "Select a collection");
    EXPECT_EQ(empty.createButton()->toolTip(), "Create a new collection");
    EXPECT_EQ(empty.currentView(), empty.emptyView()) << "\"No collection found\" with \"Create Collection\"";

    const ClipCollection work = storeCollection("Work", QStringLiteral("Things"));
    const ClipCollection home = storeCollection("Home");
    // The holder has already loaded an empty list, and the two rows were written past it; true
    // makes it read again.
    run(holder->load(true));
    CollectionChooserDialog chooser(holder, work.id, {});
    ASSERT_EQ(chooser.list()->count(), 2);
    EXPECT_EQ(chooser.currentView(), chooser.list());
    EXPECT_EQ(chooser.list()->item(0)->text(), "📁  Home") << "no subtitle without a description";
    // The description is a second line of the same item text, set off by a line break.
    EXPECT_EQ(chooser.list()->item(1)->text(), "📁  Work\nThings");
    EXPECT_TRUE(chooser.list()->item(1)->isSelected());
    EXPECT_FALSE(chooser.list()->item(0)->isSelected());

    ClipCollection fresh;
    fresh.title = "Fresh";
    // Saved through the holder this time, so the open chooser hears of it and needs no reload.
    run(holder->saveCollection(fresh));
    EXPECT_EQ(chooser.list()->count(), 3) << "a collection created meanwhile shows at once";
    EXPECT_EQ(chooser.shownCollections().first().title, "Fresh");

    QList<qint64> chosen;
    QObject::connect(&chooser, &CollectionChooserDialog::chosen,
                     [&](const ClipCollection &collection) { chosen << collection.id; });
    // Emits the list's own signal in place of a mouse click. "Fresh" has come in at the top, which
    // moves "Work" from row 1 to row 2.
    emit chooser.list()->itemClicked(chooser.list()->item(2));
    EXPECT_EQ(chosen, QList<qint64>{work.id});
    (void)home;
}

// The chooser's rows follow the list: a row is made only for a new collection and changed in
// place for a changed one; each row keeps a mark the test gives it while it lives.
TEST_F(CollectionEditorTest, TheChooserChangesOnlyTheRowsThatChanged) {
    const ClipCollection work = storeCollection("Work", QStringLiteral("Things"));
    storeCollection("Home");
    run(holder->load());
    CollectionChooserDialog chooser(holder, work.id, {});
    // Data under this role lives in the item object, so it is lost when a row is replaced by a new
    // item and kept when the item is changed in place.
    constexpr int kMark = Qt::UserRole + 7;
    const auto mark = [&] {
        for (int row = 0; row < chooser.list()->count(); ++row)
            chooser.list()->item(row)->setData(kMark, chooser.list()->item(row)->text());
    };
    // Describes the rows as they stand: one without the mark was made since mark() last ran.
    const auto rowsNow = [&] {
        QStringList rows;
        for (int row = 0; row < chooser.list()->count(); ++row) {
            const QListWidgetItem *item = chooser.list()->item(row);
            rows << (item->data(kMark).isValid() ? QStringLiteral("kept ") : QStringLiteral("new ")) + item->text();
        }
        return rows;
    };
    // Reads the stored row afresh, so that a change starts from its current state and id; an empty
    // collection if no title matches.
    const auto byTitle = [&](const QString &title) {
        for (const ClipCollection &c : rows())
            if (c.title == title) return c;
        return ClipCollection();
    };
    // The steps build on one another and on the list the step before left behind, so their order
    // matters: "House" exists to be deleted because "Home" was renamed earlier.
    const struct {
        const char *what;
        std::function<void()> change;
        QStringList rows;
    } steps[] = {
        {"read again", [&] { run(holder->load(true)); }, {"kept 📁  Home", "kept 📁  Work\nThings"}},
        {"renamed",
         [&] {
             ClipCollection home = byTitle("Home");
             home.title = QStringLiteral("House");
             // The result stands for a failure when it converts to true, so false means saved.
             ASSERT_FALSE(run(holder->saveCollection(home)));
         },
         {"kept 📁  House", "kept 📁  Work\nThings"}},
        {"created",
         [&] {
             ClipCollection books;
             books.title = QStringLiteral("Books");
             books.emoji = QStringLiteral("📚");
             books.created = DateTime::now();
             ASSERT_FALSE(run(holder->saveCollection(books)));
         },
         {"new 📚  Books", "kept 📁  House", "kept 📁  Work\nThings"}},
        {"deleted",
         [&] { ASSERT_FALSE(run(holder->deleteCollection(byTitle("House")))); },
         {"kept 📚  Books", "kept 📁  Work\nThings"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        // Marks the rows again before each change. "Books" is therefore "new" in the step that
        // creates it and "kept" in the one after.
        mark();
        step.change();
        ASSERT_TRUE(waitUntil([&] { return chooser.list()->count() == step.rows.size(); }));
        EXPECT_EQ(rowsNow(), step.rows);
        EXPECT_EQ(chooser.shownCollections().size(), step.rows.size());
        // "Work" is the current collection and the last row after each of the steps, so the
        // selection has to stay with it while rows above come and go.
        EXPECT_TRUE(chooser.list()->item(chooser.list()->count() - 1)->isSelected()) << "the current one";
        for (int row = 0; row + 1 < chooser.list()->count(); ++row)
            EXPECT_FALSE(chooser.list()->item(row)->isSelected());
    }
}

TEST_F(CollectionEditorTest, TheTileShowsTheCurrentCollectionAndChangesItOnlyThroughItsCallback) {
    const ClipCollection work = storeCollection("Work");
    const ClipCollection home = storeCollection("Home");
    // What the tile reported, in order: the id of the collection, or none, and whether it was a
    // removal.
    QList<std::pair<Opt<qint64>, bool>> changes;
    int asked = 0;
    // Takes the place of the chooser dialog and always picks "Home". It also checks that the tile
    // passes on the collection it shows, which holds because the one tile clicked here starts with
    // "Work".
    auto choose = [&](QWidget *, Opt<qint64> currentId) -> QCoro::Task<Opt<ClipCollection>> {
        ++asked;
        EXPECT_EQ(currentId, Opt<qint64>(work.id));
        co_return home;
    };
    auto changed = [&](Opt<ClipCollection> c, bool remove) {
        changes << std::pair{c ? Opt<qint64>(c->id) : std::nullopt, remove};
    };

    CollectionChooserTile none(holder, std::nullopt, choose, changed);
    // A child of a window that is not shown is never visible, so without this the check on the
    // remove button would pass for the wrong reason.
    none.show();
    EXPECT_EQ(none.titleLabel()->text(), "No Collection");
    EXPECT_EQ(none.subtitleLabel()->text(), "Choose Collection");
    EXPECT_FALSE(none.removeButton()->isVisible());

    CollectionChooserTile tile(holder, work.id, choose, changed);
    tile.show();
    // The tile gets an id and has to look up its collection, which needs the event loop to run
    // before the title is there.
    QApplication::processEvents();
    ASSERT_FALSE(tile.isLoading());
    EXPECT_EQ(tile.titleLabel()->text(), "📁 Work");
    EXPECT_EQ(tile.subtitleLabel()->text(), "Change Collection");
    EXPECT_TRUE(tile.removeButton()->isVisible());
    EXPECT_EQ(tile.removeButton()->toolTip(), "Remove from collection");

    tile.tileButton()->click();
    // Lets the tile go on after the choice and take over the picked collection.
    QApplication::processEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(tile.titleLabel()->text(), "📁 Home");
    // Removing asks nothing and shows at once, so no events are processed before the checks.
    tile.removeButton()->click();
    EXPECT_EQ(tile.titleLabel()->text(), "No Collection");
    EXPECT_FALSE(tile.removeButton()->isVisible());
    // Two user actions, two reports: the pick with remove false, then the removal with no
    // collection. Building the tiles and looking up "Work" reported nothing.
    EXPECT_EQ(changes, (QList<std::pair<Opt<qint64>, bool>>{{home.id, false}, {std::nullopt, true}}));

    // Just two rows are stored, and neither has this id.
    CollectionChooserTile missing(holder, 9999, choose, changed);
    QApplication::processEvents();
    EXPECT_EQ(missing.titleLabel()->text(), "No Collection") << "a collection that is not found";
}

} // namespace

namespace {

// The focused "Save" and "Cancel" show a ring that stands out, by 3:1 at least, from what it
// lies on (the filled button's own colour inside and outside the ring, the page under the
// flat one), in light and dark schemes, on the dialog and on the compact page; without the
// focus the ring is gone.
TEST_F(CollectionEditorTest, TheFocusRingOfItsButtonsStandsOutFromWhatItLiesOn) {
    AppliedTheme applied;
    // Two seeds, two brightnesses, two layouts and two buttons give 16 combinations; the trace
    // messages name the one that fails.
    for (const quint32 seed : {quint32(theme::kDefaultSeedColor), 0xFF4285F4u}) {
        for (const theme::Brightness brightness : {theme::Brightness::light, theme::Brightness::dark}) {
            applied.apply(seed, brightness);
            for (const bool compact : {false, true}) {
                SCOPED_TRACE(
                    QStringLiteral("seed %1, %2, %3")
                        .arg(seed, 0, 16)
                        .arg(brightness == theme::Brightness::dark ? "dark" : "light", compact ? "compact" : "dialog")
                        .toStdString());
                CreateEditCollectionPage page(std::nullopt, formServices(), compact);
                page.show();
                page.activateWindow();
                // A widget gets the keyboard focus only in an active window, so the focus checks
                // below depend on this wait.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
                for (QPushButton *button : {page.form()->saveButton(), page.form()->cancelButton()}) {
                    SCOPED_TRACE(button->text().toStdString());
                    // The picture is taken of the whole page, so the button's corner is needed in
                    // the page's coordinates.
                    const QPoint origin = button->mapTo(&page, QPoint(0, 0));
                    const int x = origin.x() + button->width() / 2;
                    const int top = origin.y();
                    // Down the middle of the button from its top edge: the edge's band, the
                    // ring's line, then the inside above the text.
                    const auto column = [&] {
                        // Grabs the page anew on each call, so the same three points can be
                        // compared before and after the focus moves.
                        const QImage image = page.grab().toImage();
                        return std::array<QColor, 3>{image.pixelColor(x, top + 1),
                                                     image.pixelColor(x, top + int(theme::kFocusRingInset + 1)),
                                                     image.pixelColor(x, top + 7)};
                    };
                    // Parks the focus on the title field, so that the first picture shows the
                    // button without it.
                    page.form()->titleField()->setFocus();
                    ASSERT_TRUE(QTest::qWaitFor([&] { return page.form()->titleField()->hasFocus(); }, 5000));
                    const std::array<QColor, 3> unfocused = column();
                    // Without a ring, the point on the ring's line has the same colour as the
                    // edge's band outside it.
                    EXPECT_EQ(unfocused[0], unfocused[1]) << "a ring without the focus";
                    // Given as focus by the Tab key, the way a keyboard user arrives at the
                    // button.
                    button->setFocus(Qt::TabFocusReason);
                    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, 5000));
                    const std::array<QColor, 3> focused = column();
                    const QColor ring = focused[1];
                    // The band outside the ring must not change with the focus; otherwise the
                    // contrast below would be measured against a colour that the focus itself
                    // brought in.
                    EXPECT_EQ(focused[0], unfocused[0]);
                    EXPECT_GE(contrastRatio(ring, focused[0]), 3.0)
                        << ring.name().toStdString() << " next to " << focused[0].name().toStdString();
                    // The ring has to stand out on its inner side as well, where it meets the
                    // button's own surface.
                    EXPECT_GE(contrastRatio(ring, focused[2]), 3.0)
                        << ring.name().toStdString() << " next to " << focused[2].name().toStdString();
                }
            }
        }
    }
}

} // namespace
