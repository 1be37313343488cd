#pragma once

#include "model/ClipboardItem.h"
#include "ui/browser/actions/CardActions.h"

#include <QList>
#include <QWidget>

#include <functional>

class QToolButton;

namespace quillet {

// The buttons of the preview's bar, in the order they are shown.
enum class PreviewAction { download, copy, share, openInBrowser, open, exportFile, remove };

// Which buttons the item gets, in order: download while it waits for its download; copy and
// share when it is on this device; open in browser for links; open and export for files and
// media on this device; delete always. ("Open" comes before "Export", unlike the card menu.)
QList<PreviewAction> previewActionsFor(const ClipboardItem &item);

// The tooltip (and accessible name) of a button.
QString previewActionText(PreviewAction action, const ClipboardItem &item);

// A raised card holding a centred row of icon buttons, each named by its tooltip. `onClose`
// closes the preview: after the download is started, and after a confirmed delete.
class PreviewActionsBar : public QWidget {
    Q_OBJECT
public:
    PreviewActionsBar(ClipboardItem item, CardActions actions, std::function<void()> onClose,
                      QWidget *parent = nullptr);

    QList<PreviewAction> shownActions() const { return m_shown; }
    QToolButton *button(PreviewAction action) const;
    QList<QToolButton *> buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void run(PreviewAction action);

    ClipboardItem m_item;
    CardActions m_actions;
    std::function<void()> m_onClose;
    QList<PreviewAction> m_shown;
    QList<QToolButton *> m_buttons;
};

} // namespace quillet
