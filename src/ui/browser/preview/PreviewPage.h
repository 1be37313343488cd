#pragma once

#include "ItemDetails.h"
#include "model/ClipboardItem.h"
#include "ui/browser/actions/CardActions.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;

namespace quillet {

class ClipCollectionRepository;
class EditDetailsPanel;
class OfflinePersistanceHolder;
class PreviewActionsBar;
class ProgressSpinner;

// What the preview acts with: the card actions (its bar) and how it closes.
struct PreviewServices {
    CardActions actions;
    // Where the name of the item's collection is read; without it the row stays empty.
    std::shared_ptr<ClipCollectionRepository> collections;
    // Closes the preview (pops its route); called at most once per action.
    std::function<void()> close;
    // Makes the edit panel's collection row as a chooser for `item`; what it chooses is told to
    // `changed` (none: out of its collection). Without it the row only names the collection.
    using CollectionChanged = std::function<void(Opt<qint64> collectionId, Opt<qint64> serverCollectionId)>;
    std::function<QWidget *(const ClipboardItem &item, CollectionChanged changed)> collectionRow;
};

// The size of the wide preview, within what the window allows.
inline constexpr QSize kPreviewDialogSize{950, 600};

// One item large with its actions bar and the edit panel. Wide (`compact` false): a page of
// 950 x 600 with corners of 12, the preview in the left half with the bar over its bottom
// edge and the panel in the right half. Compact: the bar "Preview" with a close button over
// a scrolling column of the preview (at most 400 high) and the panel. The page shows the item
// as it was read; "Save" reads it again before it writes (saveItemDetails).
class PreviewPage : public QWidget {
    Q_OBJECT
public:
    PreviewPage(ClipboardItem item, bool compact, PreviewServices services, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    const ClipboardItem &item() const { return m_item; }
    QWidget *content() const { return m_content; }
    PreviewActionsBar *actionsBar() const { return m_bar; }
    EditDetailsPanel *editPanel() const { return m_panel; }
    // The compact layout's top bar and its close button; null in the wide layout.
    QLabel *titleLabel() const { return m_title; }
    QToolButton *closeButton() const { return m_closeButton; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeBar(QWidget *box);
    void readCollectionName();
    void closePreview();

    ClipboardItem m_item;
    bool m_compact;
    PreviewServices m_services;
    QWidget *m_content = nullptr;
    PreviewActionsBar *m_bar = nullptr;
    EditDetailsPanel *m_panel = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_closeButton = nullptr;
    bool m_closed = false;
};

// The page of the route "preview/:id": a centred progress ring while the item is read, then
// the PreviewPage; when the read gives no item (gone, or a failed read, which the holder logs)
// the ring stays. The layout follows the window the page is first shown in: compact at 576
// pixels and less (the router shows the route as a full page then, and as a dialog otherwise).
class PreviewRoutePage : public QWidget {
    Q_OBJECT
public:
    PreviewRoutePage(qint64 id, PreviewServices services, QWidget *parent = nullptr);

    // Null until the item was read.
    PreviewPage *page() const { return m_page; }
    ProgressSpinner *spinner() const { return m_spinner; }
    // The read of the item has answered (with the item or without).
    bool hasRead() const { return m_read; }

    QSize sizeHint() const override;

signals:
    void itemShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Builds the PreviewPage once the item was read and the page is on the screen.
    void showItem();

    Opt<bool> m_compact;
    Opt<ClipboardItem> m_item;
    PreviewServices m_services;
    ProgressSpinner *m_spinner;
    QPointer<PreviewPage> m_page;
    bool m_read = false;
};

} // namespace quillet
