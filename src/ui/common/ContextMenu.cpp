/*
 * Offers a shared list of entries to the widgets below an owner, and shows such a list as a popup
 * menu or as a dialog panel. Both forms identify a row by its index in the full list, dividers
 * included, and hand that index back to a waiting coroutine. The coroutine keeps its own reference
 * to the list, so the index stays valid even if the scope is given another list meanwhile. The
 * action runs last, once the popup or dialog has gone, and a dismissal ends the wait without a
 * usable index.
 */
#include "ContextMenu.h"

#include "AppMessenger.h"
#include "DialogFrame.h"
#include "DialogHost.h"
#include "PlainLabel.h"
#include "UiCommonLog.h"
#include "store/worker/Completion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace quillet {

ContextMenuEntry ContextMenuEntry::option(QString label, QIcon icon, std::function<void()> onTap) {
    ContextMenuEntry entry;
    entry.label = std::move(label);
    entry.icon = std::move(icon);
    entry.onTap = std::move(onTap);
    entry.type = MenuItemType::option;
    return entry;
}

// Label, icon and action stay unset. The divider still takes up an index in the list.
ContextMenuEntry ContextMenuEntry::divider() {
    ContextMenuEntry entry;
    entry.type = MenuItemType::divider;
    return entry;
}

// Each call makes a new object, so a scope given the result reports a change even when the rows
// are equal to the old ones.
ContextMenuEntries makeContextMenuEntries(QList<ContextMenuEntry> entries) {
    return std::make_shared<const QList<ContextMenuEntry>>(std::move(entries));
}

// ---- scope

ContextMenuScope::ContextMenuScope(QWidget *owner) : QObject(owner) {
    setObjectName(QStringLiteral("contextMenuScope"));
}

ContextMenuScope *ContextMenuScope::provide(QWidget *owner, ContextMenuEntries entries) {
    if (!owner) return nullptr;
    // Direct children only: a deeper search could find the scope of a nested widget and overwrite
    // its entries.
    auto *scope = owner->findChild<ContextMenuScope *>(QString(), Qt::FindDirectChildrenOnly);
    if (!scope) scope = new ContextMenuScope(owner);
    scope->setEntries(std::move(entries));
    return scope;
}

ContextMenuScope *ContextMenuScope::of(const QWidget *widget) {
    // The walk starts at the widget itself and goes on past window borders, so a window with a
    // parent widget finds the scopes above that parent too.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *scope = w->findChild<ContextMenuScope *>(QString(), Qt::FindDirectChildrenOnly)) return scope;
    return nullptr;
}

ContextMenuScope &ContextMenuScope::require(const QWidget *widget) {
    ContextMenuScope *scope = of(widget);
    if (!scope) throw std::logic_error("no context menu scope above this view");
    return *scope;
}

QWidget *ContextMenuScope::owner() const { return qobject_cast<QWidget *>(parent()); }

void ContextMenuScope::setEntries(ContextMenuEntries entries) {
    // This compares the pointers, not the rows.
    if (entries == m_entries) return;
    m_entries = std::move(entries);
    Q_EMIT entriesChanged(m_entries);
}

namespace {

// The result may still be null; DialogHost::forWindow then gives no host and the caller logs a
// warning.
QWidget *dialogContext(QWidget *context) { return context ? context : appMessengerKey.context(); }

// Exceptions end here, so a failing action is logged and does not reach whoever awaits the menu.
void runEntry(const ContextMenuEntry &entry) {
    if (!entry.onTap) return;
    try {
        entry.onTap();
    } catch (const std::exception &error) {
        qCWarning(uiCommonLog) << "A context menu action failed:" << error.what();
    } catch (...) {
        qCWarning(uiCommonLog) << "A context menu action failed";
    }
}

// Qt reads a single '&' in an action's text as a mnemonic mark: "Cut & paste" must be passed as
// "Cut && paste" to show its ampersand.
QString escapedMnemonics(const QString &text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

// The rows of the popup: options 40 high with the icon (18) and a gap of 6 before the label,
// dividers 16 high with a thin line across.
class ContextMenuStyle : public QProxyStyle {
public:
    static constexpr int kLeadingPadding = 12;
    static constexpr int kTrailingPadding = 20;
    static constexpr int kMinimumRowWidth = 112;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override {
        if (type != CT_MenuItem) return QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (!item) return QProxyStyle::sizeFromContents(type, option, size, widget);
        if (item->menuItemType == QStyleOptionMenuItem::Separator) return {kMinimumRowWidth, kContextMenuDividerHeight};
        QString text = item->text;
        // Escaped ampersands are parked as \x01 while the mnemonic marks are removed: "Cut &&
        // &Paste" is measured as "Cut & Paste", the way it is drawn.
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        // That is 56 plus the label's width, so labels up to 56 wide all give the minimum row of
        // 112.
        const int width = kLeadingPadding + kContextMenuIconSize + kContextMenuIconGap +
                          item->fontMetrics.horizontalAdvance(text) + kTrailingPadding;
        return {std::max(width, kMinimumRowWidth), kContextMenuRowHeight};
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        switch (metric) {
        case PM_SmallIconSize:
            return kContextMenuIconSize;
        case PM_MenuHMargin:
            return 0;
        case PM_MenuVMargin:
            return 6;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // Menu items are painted entirely here; other elements go to the base style. Both ways out
    // after save() must restore the painter.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuItem || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        const QRect row = item->rect;
        const QPalette &palette = item->palette;
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            QColor line = palette.color(QPalette::WindowText);
            line.setAlphaF(0.12);
            const int y = row.center().y();
            painter->fillRect(QRect(row.left(), y, row.width(), 1), line);
            painter->restore();
            return;
        }
        const bool enabled = item->state & State_Enabled;
        if (enabled && (item->state & State_Selected)) {
            QColor hover = palette.color(QPalette::WindowText);
            hover.setAlphaF(0.08);
            painter->fillRect(row, hover);
        }
        // In a row 40 high the icon starts (40 - 18) / 2 = 11 below the top.
        const QRect iconBox(row.left() + kLeadingPadding, row.top() + (row.height() - kContextMenuIconSize) / 2,
                            kContextMenuIconSize, kContextMenuIconSize);
        if (!item->icon.isNull())
            item->icon.paint(painter, iconBox, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        // QRect::right() is the last column inside the box, hence the + 1: for a row at 0 the icon
        // ends at column 29 and the text starts at 36.
        const int textLeft = iconBox.right() + 1 + kContextMenuIconGap;
        // Only half the trailing padding is kept free, which leaves the label a few pixels more
        // than sizeFromContents measured for it.
        const QRect textBox(textLeft, row.top(), row.right() - textLeft - kTrailingPadding / 2, row.height());
        painter->setPen(palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter->setFont(item->font);
        // Qt puts a shortcut after a tab in the item's text; only the label before it is drawn.
        const QString text = item->text.section(QLatin1Char('\t'), 0, 0);
        // TextShowMnemonic also turns the "&&" from escapedMnemonics back into one '&'.
        drawItemText(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                     palette, enabled, text);
        painter->restore();
    }
};

// The popup with its own row style, which it owns and lets go of before it is taken down.
class ContextMenuPopup : public QMenu {
public:
    // setStyle does not take ownership, so the member keeps the style alive.
    explicit ContextMenuPopup(QWidget *parent) : QMenu(parent), m_style(std::make_unique<ContextMenuStyle>()) {
        setObjectName(QStringLiteral("contextMenu"));
        setStyle(m_style.get());
        setCursor(Qt::PointingHandCursor);
    }
    // Members are destroyed before the QMenu base; without this the style would be deleted while
    // still set on the menu.
    ~ContextMenuPopup() override { setStyle(nullptr); }

private:
    std::unique_ptr<ContextMenuStyle> m_style;
};

// A row of the dialog form: the icon, then the label, over the full width.
class ContextMenuDialogRow : public QAbstractButton {
public:
    static constexpr int kHeight = 48;
    static constexpr int kPadding = 16;
    static constexpr int kIconSize = 24;
    static constexpr int kGap = 16;

    ContextMenuDialogRow(const ContextMenuEntry &entry, QWidget *parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("contextMenuDialogRow"));
        setText(entry.label.value_or(QString()));
        setIcon(entry.icon);
        setCursor(Qt::PointingHandCursor);
        // Tab focus puts the row into the focus chain that the dialog layer walks.
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Repaints the row when the pointer enters or leaves, which the tint in paintEvent depends
        // on.
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override {
        return {kPadding + kIconSize + kGap + fontMetrics().horizontalAdvance(text()) + kPadding, kHeight};
    }
    // The layout is asked for room for the whole label; paintEvent elides it if the row still ends
    // up narrower.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus() || isDown()) {
            QColor tint = palette().color(QPalette::WindowText);
            tint.setAlphaF(isDown() ? 0.12 : 0.08);
            painter.fillRect(rect(), tint);
        }
        const QRect iconBox(kPadding, (height() - kIconSize) / 2, kIconSize, kIconSize);
        if (!icon().isNull()) icon().paint(&painter, iconBox);
        const int textLeft = iconBox.right() + 1 + kGap;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(textLeft, 0, width() - textLeft - kPadding, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - textLeft - kPadding));
    }

    // Enter is taken here, so it does not travel up to the dialog layer, which would look for a
    // default button. The row outlives click(), because the host deletes a closed layer later.
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

// The panel is made without a parent; DialogHost::open puts it into a layer, which owns it from
// then on.
QWidget *buildDialogPanel(const QList<ContextMenuEntry> &entries) {
    auto *panel = new DialogFrame;
    panel->setObjectName(QStringLiteral("contextMenuDialog"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // Keeps the panel's minimum size in step with its rows; the dialog layer reads it when placing
    // the panel.
    column->setSizeConstraint(QLayout::SetMinimumSize);

    auto *title = plainLabel(QCoreApplication::translate("ContextMenu", "Select an option"), panel);
    title->setObjectName(QStringLiteral("contextMenuDialogTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ContextMenuEntry &entry = entries[i];
        if (entry.type == MenuItemType::divider) {
            auto *line = new QFrame(panel);
            line->setObjectName(QStringLiteral("contextMenuDialogDivider"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            line->setForegroundRole(QPalette::Mid);
            column->addWidget(line);
            continue;
        }
        auto *row = new ContextMenuDialogRow(entry, panel);
        row->setProperty("entryIndex", int(i));
        // The index becomes the dialog's result. Dividers count: in [Copy, divider, Delete] the
        // rows return 0 and 2.
        QObject::connect(row, &QAbstractButton::clicked, row, [row, i] { DialogHost::closeDialogOf(row, int(i)); });
        column->addWidget(row);
    }
    return panel;
}

} // namespace

QCoro::Task<void> showContextMenu(ContextMenuEntries entries, QWidget *context, QPoint globalPosition) {
    // An empty list opens no popup, whereas the dialog form refuses only a null list.
    if (!entries || entries->isEmpty()) co_return;
    QWidget *window = context ? context->window() : nullptr;
    // The window owns the menu and may delete it during the wait, so the pointer has to be checked
    // afterwards.
    QPointer<QMenu> menu = new ContextMenuPopup(window);
    for (qsizetype i = 0; i < entries->size(); ++i) {
        const ContextMenuEntry &entry = entries->at(i);
        if (entry.type == MenuItemType::divider) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(entry.icon, escapedMnemonics(entry.label.value_or(QString())));
        // The list index travels with the action, since separators are actions of the menu too.
        action->setData(int(i));
    }

    // The menu hides before it tells which action was triggered; the outcome is taken from
    // the event loop afterwards, when both are known.
    auto chosen = std::make_shared<int>(-1);
    Completion<int> closed;
    // Both captures are held by value and outlive the coroutine. This can run more than once, as
    // deleting the menu after the wait emits destroyed again. Choosing row 2 queues the call on
    // hiding, then sets chosen to 2, and the queued call delivers 2.
    const auto finishLater = [chosen, closed] {
        // Queued on the application, not on the menu: a call waiting for a deleted receiver would
        // be dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [chosen, closed]() mutable { closed.complete(*chosen); },
            Qt::QueuedConnection);
    };
    QObject::connect(menu, &QMenu::triggered, menu, [chosen](QAction *action) { *chosen = action->data().toInt(); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, finishLater);
    // Ends the wait when the menu is deleted along with its window.
    QObject::connect(menu, &QObject::destroyed, finishLater);
    menu->popup(globalPosition);
    // A menu that did not come up will not report hiding, and the wait would have no end.
    if (!menu->isVisible()) finishLater();

    const int index = co_await closed;
    // Otherwise each closed menu would stay as a child of the window.
    if (menu) menu->deleteLater();
    // -1 means that no action was triggered.
    if (index < 0 || index >= entries->size()) co_return;
    runEntry(entries->at(index));
}

// The list is copied out of the scope before anything waits, so the scope may go away while the
// menu is open.
QCoro::Task<void> showContextMenu(const ContextMenuScope &scope, QWidget *context, QPoint globalPosition) {
    return showContextMenu(scope.entries(), context, globalPosition);
}

QCoro::Task<void> showContextMenuDialog(ContextMenuEntries entries, QWidget *context) {
    if (!entries) co_return;
    DialogHost *host = DialogHost::forWindow(dialogContext(context));
    if (!host) {
        qCWarning(uiCommonLog) << "No window to show the options in";
        co_return;
    }
    QWidget *panel = buildDialogPanel(*entries);
    DialogOptions options;
    // The host hides the dialog's layer before it reports the result, so the action does not run
    // under an open dialog.
    const QVariant result = co_await host->exec(panel, options);
    // Escape, a tap on the barrier or a deleted panel give an invalid QVariant. Its toInt() would
    // be 0, so without this check a dismissal would run the first entry.
    if (!result.isValid()) co_return;
    const int index = result.toInt();
    if (index < 0 || index >= entries->size()) co_return;
    runEntry(entries->at(index));
}

QCoro::Task<void> showContextMenuDialog(const ContextMenuScope &scope, QWidget *context) {
    return showContextMenuDialog(scope.entries(), context);
}

} // namespace quillet
