/*
 * Decides which actions a clipboard item offers in its preview and shows them as a row of icon
 * buttons on a raised card. The list of actions is worked out once, when the bar is built, from
 * the copy of the item it holds, so a later change of the item elsewhere does not alter the row.
 * Each button carries its action into run(), which hands the item to the copy, share, open,
 * download or delete helpers. Starting a download and a confirmed delete also close the preview
 * through the callback given at construction.
 */
#include "PreviewActionsBar.h"

#include "base/icons/AppIcon.h"
#include "ui/browser/actions/CopyBack.h"
#include "ui/browser/actions/DesktopOpener.h"
#include "ui/browser/actions/ItemFileActions.h"
#include "ui/browser/list/ClipCardTexts.h"
#include "ui/common/ThemeColors.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

namespace quillet {

namespace {

constexpr int kIconSize = 22;

// Opening a link and opening a file share one icon, so the tooltip tells them apart. The return
// after the switch serves a value outside the enum.
IconId iconOf(PreviewAction action) {
    switch (action) {
    case PreviewAction::download:
        return IconId::download;
    case PreviewAction::copy:
        return IconId::copy;
    case PreviewAction::share:
        return IconId::share;
    case PreviewAction::openInBrowser:
    case PreviewAction::open:
        return IconId::openInBrowser;
    case PreviewAction::exportFile:
        return IconId::exportFile;
    case PreviewAction::remove:
        return IconId::remove;
    }
    return IconId::remove;
}

} // namespace

// The tests are independent and append in display order. A file on this device gets copy, share,
// open, export and delete; a link on this device gets copy, share, open in browser and delete.
QList<PreviewAction> previewActionsFor(const ClipboardItem &item) {
    const bool available = isAvailableLocally(item);
    const bool fileLike = item.type == ClipItemType::file || item.type == ClipItemType::media;
    QList<PreviewAction> out;
    if (needsDownload(item)) out << PreviewAction::download;
    if (available) out << PreviewAction::copy << PreviewAction::share;
    if (item.type == ClipItemType::url) out << PreviewAction::openInBrowser;
    if (fileLike && available) out << PreviewAction::open << PreviewAction::exportFile;
    out << PreviewAction::remove;
    return out;
}

QString previewActionText(PreviewAction action, const ClipboardItem &item) {
    switch (action) {
    case PreviewAction::download:
        return item.downloading ? QCoreApplication::translate("PreviewActionsBar", "Downloading")
                                : QCoreApplication::translate("PreviewActionsBar", "Downloading for offline");
    case PreviewAction::copy:
        return QCoreApplication::translate("PreviewActionsBar", "Copy to Clipboard");
    case PreviewAction::share:
        return QCoreApplication::translate("PreviewActionsBar", "Share");
    case PreviewAction::openInBrowser:
        return QCoreApplication::translate("PreviewActionsBar", "Open in browser");
    case PreviewAction::open:
        return QCoreApplication::translate("PreviewActionsBar", "Open");
    case PreviewAction::exportFile:
        return QCoreApplication::translate("PreviewActionsBar", "Export");
    case PreviewAction::remove:
        return QCoreApplication::translate("PreviewActionsBar", "Delete");
    }
    return {};
}

// m_shown is computed from m_item, not from the moved-out parameter. This relies on m_item being
// declared before m_shown in the class, since members are initialised in declaration order.
PreviewActionsBar::PreviewActionsBar(ClipboardItem item, CardActions actions, std::function<void()> onClose,
                                     QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_actions(std::move(actions)), m_onClose(std::move(onClose)),
      m_shown(previewActionsFor(m_item)) {
    setObjectName(QStringLiteral("PreviewActionsBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 8);
    row->setSpacing(4);
    row->addStretch(1);
    const QColor color = palette().color(QPalette::WindowText);
    for (PreviewAction action : std::as_const(m_shown)) {
        auto *button = new QToolButton(this);
        const QString text = previewActionText(action, m_item);
        button->setToolTip(text);
        button->setAccessibleName(text);
        button->setAutoRaise(true);
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setIcon(appIcon(iconOf(action), color, kIconSize));
        button->setFixedSize(40, 40);
        // A download already under way keeps its button, greyed out, so it cannot be started a
        // second time from here.
        if (action == PreviewAction::download && m_item.downloading) button->setEnabled(false);
        connect(button, &QToolButton::clicked, this, [this, action] { run(action); });
        row->addWidget(button);
        // m_buttons grows in step with m_shown, so one index fits both lists; button() depends on
        // that.
        m_buttons << button;
    }
    row->addStretch(1);
}

// Gives nullptr for an action the item does not offer, so callers must check the result.
QToolButton *PreviewActionsBar::button(PreviewAction action) const {
    const qsizetype index = m_shown.indexOf(action);
    return index < 0 ? nullptr : m_buttons[index];
}

void PreviewActionsBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF body = QRectF(rect());
    QColor shadow = schemeColor(SchemeRole::shadow, palette());
    shadow.setAlphaF(0.22);
    QPainterPath shade;
    shade.addRoundedRect(body, 12, 12);
    painter.fillPath(shade, shadow);
    // The card is drawn over the shadow but ends 2 pixels higher and half a pixel further in at
    // each side, which leaves the shadow showing as a thin rim, mostly at the bottom.
    body.adjust(0.5, 0, -0.5, -2);
    QPainterPath card;
    card.addRoundedRect(body, 12, 12);
    painter.fillPath(card, palette().color(QPalette::Window));
}

void PreviewActionsBar::run(PreviewAction action) {
    // Local copies stay valid even if one of the calls below leads to the bar being destroyed.
    const ClipboardItem item = m_item;
    const CardActions actions = m_actions;
    switch (action) {
    case PreviewAction::download: {
        downloadItemFile(item, actionContext(this), actions);
        // Closed at once; the download goes on without the preview.
        if (m_onClose) m_onClose();
        return;
    }
    case PreviewAction::copy:
        if (actions.offline) copyItemWithFeedback(actions.offline, item, actionContext(this));
        return;
    case PreviewAction::share:
        shareItemWithFeedback(item, desktopOpener(actions.opener));
        return;
    case PreviewAction::openInBrowser:
        openItemInBrowser(item, desktopOpener(actions.opener));
        return;
    case PreviewAction::open:
        openWithSystemApp(item, desktopOpener(actions.opener));
        return;
    case PreviewAction::exportFile: {
        CopyFeedbackOptions options;
        // Export takes the same path as copy; this option is the whole difference between the two.
        options.asFile = true;
        if (actions.offline) copyItemWithFeedback(actions.offline, item, actionContext(this), options);
        return;
    }
    case PreviewAction::remove: {
        std::function<void()> onClose = m_onClose;
        QPointer<PreviewActionsBar> self(this);
        // The coroutine lambda captures nothing and takes its values as parameters. The lambda
        // object is gone at the end of this statement, while by-value parameters live in the
        // coroutine's frame across the co_await.
        [](QPointer<PreviewActionsBar> self, QWidget *context, ClipboardItem item, CardActions actions,
           std::function<void()> onClose) -> QCoro::Task<void> {
            const bool deleted = co_await confirmAndDeleteItem(context, std::move(item), std::move(actions));
            // A refused or failed delete leaves the preview open, and nothing is closed if the bar
            // vanished during the wait.
            if (deleted && self && onClose) onClose();
        }(self, this, item, actions, onClose);
        return;
    }
    }
}

} // namespace quillet
