/*
 * Lets the user pick a collection and files an item under it. CollectionChooserDialog follows the
 * shared ClipCollectionHolder and shows a spinner, an error, an empty view or the list, and emits
 * chosen for the row picked. showCollectionChooser runs that dialog in a DialogHost and answers
 * the collection; openCollectionChooserForItem builds on it to store the item with its new
 * collection. CollectionChooserTile shows the current collection, asks for another through a
 * callback and reports changes through a second one, without storing anything itself.
 */
#include "CollectionChooser.h"

#include "ClipCollectionHolder.h"
#include "NoCollectionsView.h"
#include "base/icons/AppIcon.h"
#include "base/router/Router.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/repository/ClipboardRepository.h"
#include "ui/common/DialogFrame.h"
#include "ui/common/DialogHost.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ProgressSpinner.h"
#include "ui/common/TextStyles.h"
#include "ui/common/emoji/EmojiGlyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillet {

QString CollectionChooserDialog::titleText() { return tr("Select a collection"); }

// Builds the four pages of the stack first and only then listens to the holder, because showState
// uses all of them. createCollection may be empty; the small button then does nothing. The same
// callback is given to the view for an empty list.
CollectionChooserDialog::CollectionChooserDialog(std::shared_ptr<ClipCollectionHolder> collections,
                                                 Opt<qint64> currentId, std::function<void()> createCollection,
                                                 QWidget *parent)
    : QWidget(parent), m_collections(std::move(collections)), m_currentId(currentId) {
    setObjectName(QStringLiteral("CollectionChooserDialog"));
    m_title = new QLabel(titleText());
    m_title->setFont(textstyle::headlineSmall(font()));
    m_create = new QToolButton;
    m_create->setObjectName(QStringLiteral("createCollectionSmallButton"));
    m_create->setProperty("buttonStyle", QStringLiteral("tonalIcon"));
    m_create->setIcon(appIcon(IconId::add, palette().color(QPalette::ButtonText), 20));
    m_create->setToolTip(tr("Create a new collection"));
    connect(m_create, &QToolButton::clicked, this, [createCollection] {
        if (createCollection) createCollection();
    });
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_create);

    m_stack = new QStackedWidget;
    m_spinnerBox = new QWidget;
    (new QVBoxLayout(m_spinnerBox))->addWidget(new ProgressSpinner(40, 2.5), 0, Qt::AlignCenter);
    m_error = plainLabel();
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_empty = new NoCollectionsView(createCollection);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("collectionChooserList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIconSize(QSize(28, 28));
    m_list->setFont(withColourEmoji(m_list->font(), EmojiFirst::no));
    // The row in the widget is also the index into m_shown, which is why showRows has to change
    // both in step.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_shown.size()) emit chosen(m_shown[row]);
    });
    // Activation covers the keyboard, such as Enter on the selected row, which itemClicked does
    // not report.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_shown.size()) emit chosen(m_shown[row]);
    });
    m_stack->addWidget(m_spinnerBox);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_list);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addLayout(titleRow);
    column->addWidget(m_stack, 1);
    setFixedSize(kSize, kSize);

    m_listener =
        m_collections->listen([this](const ClipCollectionState &, const ClipCollectionState &) { showState(); });
    // Shows the state the holder is in already, so a dialog opened on a loaded list does not wait
    // for the next change.
    showState();
}

CollectionChooserDialog::~CollectionChooserDialog() = default;

QWidget *CollectionChooserDialog::currentView() const { return m_stack->currentWidget(); }

void CollectionChooserDialog::showState() {
    const ClipCollectionState &state = m_collections->state();
    if (state.is<ClipCollectionState::Initial>()) {
        m_stack->setCurrentWidget(m_spinnerBox);
        return;
    }
    if (state.is<ClipCollectionState::Error>()) {
        m_error->setText(state.as<ClipCollectionState::Error>()->failure.message());
        m_stack->setCurrentWidget(m_error);
        return;
    }
    // What is neither initial nor error is taken as loaded, and the pointer is used without a
    // test: a further kind of state would need its own branch above.
    const QList<ClipCollection> &collections = state.as<ClipCollectionState::Loaded>()->collections;
    showRows(collections);
    // The rows are brought up to date before the page is shown. The cast gives both branches a
    // common pointer type.
    m_stack->setCurrentWidget(collections.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

namespace {
// Plain item texts: a list item never reads markup.
QString rowText(const ClipCollection &c) {
    QString text = c.emoji + QStringLiteral("  ") + c.title;
    if (c.description && !c.description->isEmpty()) text += QLatin1Char('\n') + *c.description;
    return text;
}
} // namespace

// Changes the list in place instead of refilling it, so items that stay are kept. With A, B, C
// shown and C, A, D wanted, the first loop drops B; then C is moved from row 1 to row 0, A is
// already in place, and D is not found and is inserted at row 2. After each step m_shown and the
// widget hold the same collections in the same order.
void CollectionChooserDialog::showRows(const QList<ClipCollection> &collections) {
    QSet<qint64> ids;
    for (const ClipCollection &c : collections) ids.insert(c.id);
    // Runs backwards, so that removing a row does not shift those still to be visited.
    for (qsizetype row = m_shown.size() - 1; row >= 0; --row) {
        if (ids.contains(m_shown[row].id)) continue;
        // takeItem gives up the list's ownership, so the item must be deleted here.
        delete m_list->takeItem(int(row));
        m_shown.removeAt(row);
    }
    for (qsizetype row = 0; row < collections.size(); ++row) {
        const ClipCollection &c = collections[row];
        // The rows before this one are already in their final place, so the search starts here.
        // Each pass leaves at least row + 1 entries, so row never lies beyond the end of m_shown.
        qsizetype found = row;
        while (found < m_shown.size() && m_shown[found].id != c.id) ++found;
        QListWidgetItem *item = nullptr;
        if (found == m_shown.size()) {
            item = new QListWidgetItem(rowText(c));
            item->setSizeHint(QSize(0, 56));
            m_list->insertItem(int(row), item);
            m_shown.insert(row, c);
        } else {
            if (found != row) {
                // The same item is put back in its new row, so nothing is deleted here, and
                // m_shown makes the same move.
                item = m_list->takeItem(int(found));
                m_list->insertItem(int(row), item);
                m_shown.move(found, row);
            } else {
                item = m_list->item(int(row));
            }
            // The id matched, but the title, emoji or description may have changed; an equal
            // collection leaves the item's text alone.
            if (!(m_shown[row] == c)) {
                item->setText(rowText(c));
                m_shown[row] = c;
            }
        }
        // Set on every pass, because an item taken out and inserted again has lost its selection.
        // Without a current id no row is selected.
        item->setSelected(m_currentId && c.id == *m_currentId);
    }
    // Rows listed twice by the old list are left over at the end.
    while (m_shown.size() > collections.size()) {
        delete m_list->takeItem(int(m_shown.size() - 1));
        m_shown.removeLast();
    }
}

namespace {
// The layout has no margins of its own, so the chooser's 24 pixels are the whole distance to the
// edge.
class ChooserFrame : public DialogFrame {
public:
    ChooserFrame() { (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0); }
};
} // namespace

// Shows the chooser and waits until it is closed. The answer is empty when the window has no
// dialog host or the user closed the dialog without choosing.
QCoro::Task<Opt<ClipCollection>> showCollectionChooser(QWidget *context,
                                                       std::shared_ptr<ClipCollectionHolder> collections,
                                                       Opt<qint64> currentId,
                                                       std::function<void(QWidget *context)> createCollection) {
    DialogHost *host = DialogHost::forWindow(context);
    if (!host) co_return std::nullopt;
    auto *frame = new ChooserFrame;
    // The callback below holds this guarded pointer, so it does nothing once the frame is gone.
    // The frame, not the original context, is what it passes on to createCollection.
    QPointer<QWidget> guardedFrame(frame);
    auto *chooser = new CollectionChooserDialog(std::move(collections), currentId, [guardedFrame, createCollection] {
        if (guardedFrame && createCollection) createCollection(guardedFrame);
    });
    frame->layout()->addWidget(chooser);
    QList<ClipCollection> known;
    // The dialog's result carries only the id, so the whole collection is kept here. known lives
    // in this coroutine, which stays suspended while the dialog is open.
    QObject::connect(chooser, &CollectionChooserDialog::chosen, frame,
                     [&known](const ClipCollection &collection) { known = {collection}; });
    // Must be connected after the slot above: Qt calls slots in the order of connection, so known
    // is filled before the dialog closes.
    QObject::connect(chooser, &CollectionChooserDialog::chosen, frame, [frame](const ClipCollection &collection) {
        DialogHost::closeDialogOf(frame, QVariant::fromValue(collection.id));
    });
    DialogOptions options;
    options.insetPadding = QMargins(12, 12, 12, 12);
    const QVariant result = co_await host->exec(frame, options);
    if (!result.isValid() || known.isEmpty()) co_return std::nullopt;
    co_return known.first();
}

QCoro::Task<void> openCollectionChooserForItem(QWidget *context, ClipboardItem item,
                                               std::shared_ptr<ClipCollectionHolder> collections,
                                               std::shared_ptr<OfflinePersistanceHolder> offline,
                                               std::shared_ptr<ClipboardRepository> repository,
                                               std::function<void(QWidget *context)> createCollection) {
    const Opt<ClipCollection> chosen =
        co_await showCollectionChooser(context, std::move(collections), item.collectionId, std::move(createCollection));
    if (!chosen) co_return;
    // The item may have been changed while the chooser was open. The stored row is read again so
    // that the save does not overwrite those changes with the old copy; if the read fails, the
    // item as given is used.
    ClipboardItem current = item;
    if (repository && item.isPersisted()) {
        const Result<Opt<ClipboardItem>> stored = co_await repository->get(item.id);
        // An item deleted meanwhile is not brought back.
        if (stored.isValue() && !stored.value()) co_return;
        if (stored.isValue()) current = *stored.value();
    }
    // The save is not awaited, so the view is left without waiting for it to finish. canPop keeps
    // the router from popping its last page.
    offline->saveItem(itemInCollection(current, *chosen));
    if (Router *router = appRouter(); router && router->canPop()) router->pop();
}

// Sets the local and the server id together; otherwise the item would keep the server id of its
// former collection. The item passed in is not changed.
ClipboardItem itemInCollection(const ClipboardItem &item, const ClipCollection &collection) {
    ClipboardItem moved = item;
    moved.collectionId = collection.id;
    moved.serverCollectionId = collection.serverId;
    return moved;
}

} // namespace quillet

namespace quillet {

// Builds the tile, shows it without a collection and then starts the lookup of currentId. Until
// the answer arrives the tile reads "No Collection" and the remove button is hidden.
CollectionChooserTile::CollectionChooserTile(std::shared_ptr<ClipCollectionHolder> collections, Opt<qint64> currentId,
                                             Choose choose, Changed changed, QWidget *parent)
    : QWidget(parent), m_collections(std::move(collections)), m_choose(std::move(choose)),
      m_changed(std::move(changed)) {
    setObjectName(QStringLiteral("CollectionChooserTile"));
    m_tile = new QPushButton;
    m_tile->setObjectName(QStringLiteral("collectionChooserTileButton"));
    m_tile->setFlat(true);
    m_tile->setMinimumHeight(56);
    m_tile->setCursor(Qt::PointingHandCursor);
    auto *icon = new QLabel;
    icon->setPixmap(appIcon(IconId::folder, palette().color(QPalette::ButtonText), 24).pixmap(24, 24));
    m_title = plainLabel();
    m_title->setFont(withColourEmoji(textstyle::bodyLarge(font()), EmojiFirst::no));
    m_subtitle = plainLabel();
    m_subtitle->setFont(textstyle::bodyMedium(font()));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    // Points in the reading direction, which is read once, when the tile is built.
    auto *chevron = plainLabel(layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›"));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    auto *inside = new QHBoxLayout(m_tile);
    inside->setContentsMargins(16, 4, 16, 4);
    inside->setSpacing(16);
    inside->addWidget(icon);
    inside->addLayout(texts, 1);
    inside->addWidget(chevron);
    // The icon and the texts lie on top of the button; letting the mouse through makes a click on
    // them a click on the button.
    for (QWidget *w : {static_cast<QWidget *>(icon), static_cast<QWidget *>(m_title),
                       static_cast<QWidget *>(m_subtitle), static_cast<QWidget *>(chevron)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_tile, &QPushButton::clicked, this, [this] {
        // Clicks are ignored during the lookup: the chooser would open without the current
        // collection, and the late answer would overwrite the new choice. The explicit this is
        // needed because the bare name means the constructor's parameter.
        if (!m_loading) this->choose();
    });

    m_remove = new QToolButton;
    m_remove->setObjectName(QStringLiteral("removeFromCollectionButton"));
    m_remove->setProperty("buttonStyle", QStringLiteral("tonalIcon"));
    m_remove->setIcon(appIcon(IconId::remove, palette().color(QPalette::ButtonText), 20));
    m_remove->setToolTip(tr("Remove from collection"));
    connect(m_remove, &QToolButton::clicked, this, [this] { remove(); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_tile, 1);
    row->addWidget(m_remove);
    showCurrent();
    lookUp(currentId);
}

// Without an id nothing is awaited and the tile is ready at once. A collection that is not found
// is shown as none, but m_changed is not called, so a failed lookup does not count as a removal.
QCoro::Task<void> CollectionChooserTile::lookUp(Opt<qint64> id) {
    QPointer<CollectionChooserTile> self(this);
    m_loading = true;
    if (id) {
        auto collections = m_collections;
        Opt<ClipCollection> found = co_await collections->getCollectionById(*id);
        // The tile may have been destroyed during the wait, so no member is touched before this
        // test.
        if (!self) co_return;
        m_current = std::move(found);
    }
    m_loading = false;
    showCurrent();
}

void CollectionChooserTile::showCurrent() {
    if (m_current) {
        m_title->setText(m_current->emoji + QLatin1Char(' ') + m_current->title);
        m_subtitle->setText(tr("Change Collection"));
    } else {
        m_title->setText(tr("No Collection"));
        m_subtitle->setText(tr("Choose Collection"));
    }
    m_remove->setVisible(m_current.has_value());
}

// A cancelled choice leaves the tile as it is and reports nothing.
QCoro::Task<void> CollectionChooserTile::choose() {
    if (!m_choose) co_return;
    QPointer<CollectionChooserTile> self(this);
    Opt<qint64> currentId;
    if (m_current) currentId = m_current->id;
    const Opt<ClipCollection> chosen = co_await m_choose(this, currentId);
    if (!self || !chosen) co_return;
    m_current = chosen;
    showCurrent();
    // The flag tells a choice from a removal: false here, true in remove.
    if (m_changed) m_changed(chosen, false);
}

// Only clears the tile and reports it; storing the change is left to the callback.
void CollectionChooserTile::remove() {
    m_current.reset();
    showCurrent();
    if (m_changed) m_changed(std::nullopt, true);
}

} // namespace quillet
