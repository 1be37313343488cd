#pragma once

#include "model/state/Subscription.h"

#include "model/ClipCollection.h"
#include "model/ClipboardItem.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace quillet {

class ClipCollectionHolder;
class NoCollectionsView;
class OfflinePersistanceHolder;

// "Select a collection" over the app-wide list: a spinner, the failure's message,
// "No collection found" with "Create Collection", or one row per collection (emoji, title,
// description) with the current one selected. A collection created meanwhile shows at once.
// A row chosen emits `chosen`.
class CollectionChooserDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 550;

    CollectionChooserDialog(std::shared_ptr<ClipCollectionHolder> collections, Opt<qint64> currentId,
                            std::function<void()> createCollection, QWidget *parent = nullptr);
    ~CollectionChooserDialog() override;

    static QString titleText();
    QLabel *titleLabel() const { return m_title; }
    QToolButton *createButton() const { return m_create; }
    QListWidget *list() const { return m_list; }
    NoCollectionsView *emptyView() const { return m_empty; }
    QWidget *currentView() const;
    // The collections of the rows, in order.
    QList<ClipCollection> shownCollections() const { return m_shown; }

Q_SIGNALS:
    void chosen(const quillet::ClipCollection &collection);

private:
    void showState();
    // Brings the rows to `collections`: a row per collection id is kept (changed in place when
    // its collection changed), moved, made or removed.
    void showRows(const QList<ClipCollection> &collections);

    std::shared_ptr<ClipCollectionHolder> m_collections;
    Opt<qint64> m_currentId;
    QLabel *m_title;
    QToolButton *m_create;
    QStackedWidget *m_stack;
    QWidget *m_spinnerBox;
    QLabel *m_error;
    NoCollectionsView *m_empty;
    QListWidget *m_list;
    QList<ClipCollection> m_shown;
    Subscription m_listener;
};

// Opens the chooser as a dialog over the window of `context` and answers the chosen
// collection, or none when it was dismissed. `createCollection` opens the editor over it.
QCoro::Task<Opt<ClipCollection>> showCollectionChooser(QWidget *context,
                                                       std::shared_ptr<ClipCollectionHolder> collections,
                                                       Opt<qint64> currentId,
                                                       std::function<void(QWidget *context)> createCollection);

class ClipboardRepository;

// The collection row of an item's edit form: "No Collection" / "Choose Collection", or the
// current collection's emoji and title with "Change Collection" and a remove button. The
// current collection is looked up by its id when the tile is made; until the answer comes a
// tap does nothing. A collection chosen in the chooser, or the remove button, becomes the
// tile's current one and is told to `changed` (with `remove` true for the button). The item
// itself is not touched here.
class CollectionChooserTile : public QWidget {
    Q_OBJECT
public:
    using Choose = std::function<QCoro::Task<Opt<ClipCollection>>(QWidget *context, Opt<qint64> currentId)>;
    using Changed = std::function<void(Opt<ClipCollection> collection, bool remove)>;

    CollectionChooserTile(std::shared_ptr<ClipCollectionHolder> collections, Opt<qint64> currentId, Choose choose,
                          Changed changed, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const Opt<ClipCollection> &current() const { return m_current; }
    QPushButton *tileButton() const { return m_tile; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    // Shown only while there is a current collection.
    QToolButton *removeButton() const { return m_remove; }

    QCoro::Task<void> choose();
    void remove();

private:
    QCoro::Task<void> lookUp(Opt<qint64> id);
    void showCurrent();

    std::shared_ptr<ClipCollectionHolder> m_collections;
    Choose m_choose;
    Changed m_changed;
    Opt<ClipCollection> m_current;
    bool m_loading = false;
    QPushButton *m_tile;
    QLabel *m_title;
    QLabel *m_subtitle;
    QToolButton *m_remove;
};

// "Change Collection": the chooser for the item; a chosen collection is written into the item
// as the store has it now (read again by its id, so that an edit made meanwhile is kept), then
// saved without waiting, and the page on top (a collection's page) closes when there is one.
QCoro::Task<void> openCollectionChooserForItem(QWidget *context, ClipboardItem item,
                                               std::shared_ptr<ClipCollectionHolder> collections,
                                               std::shared_ptr<OfflinePersistanceHolder> offline,
                                               std::shared_ptr<ClipboardRepository> repository,
                                               std::function<void(QWidget *context)> createCollection);

// The item with its collection ids set to the chosen collection, everything else (its local
// id included) as `item` has it.
ClipboardItem itemInCollection(const ClipboardItem &item, const ClipCollection &collection);

} // namespace quillet
