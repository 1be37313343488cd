#pragma once

#include "model/Enums.h"
#include "model/Field.h"

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace quillet {

// One row of a context menu: an option with its label, icon and action, or a divider,
// which carries nothing and is drawn as a separating line.
struct ContextMenuEntry {
    Opt<QString> label;
    QIcon icon;                  // null: no icon
    std::function<void()> onTap; // empty: choosing the entry does nothing
    MenuItemType type = MenuItemType::option;

    static ContextMenuEntry option(QString label, QIcon icon, std::function<void()> onTap);
    static ContextMenuEntry divider();
};

// The entries are shared and never changed in place: a new list is a new object, which is how
// the views that show them know that they must be rebuilt.
using ContextMenuEntries = std::shared_ptr<const QList<ContextMenuEntry>>;

ContextMenuEntries makeContextMenuEntries(QList<ContextMenuEntry> entries);

// Makes a list of entries available to every view below a widget. It lives as a child of
// that widget; views find the nearest one above them (themselves included). Those that follow
// it hear of a change only when it is given a different list object; the same list again is
// no change.
class ContextMenuScope : public QObject {
    Q_OBJECT
public:
    // The scope of `owner`, made on first use, holding `entries` from now on.
    static ContextMenuScope *provide(QWidget *owner, ContextMenuEntries entries);
    // The nearest scope at or above `widget`, or null.
    static ContextMenuScope *of(const QWidget *widget);
    // The nearest scope at or above `widget`; throws std::logic_error when there is none,
    // which is a mistake in the view tree.
    static ContextMenuScope &require(const QWidget *widget);

    QWidget *owner() const;
    const ContextMenuEntries &entries() const { return m_entries; }
    void setEntries(ContextMenuEntries entries);

Q_SIGNALS:
    void entriesChanged(const quillet::ContextMenuEntries &entries);

private:
    explicit ContextMenuScope(QWidget *owner);

    ContextMenuEntries m_entries;
};

// Sizes of the popup form.
inline constexpr int kContextMenuRowHeight = 40;
inline constexpr int kContextMenuDividerHeight = 16;
inline constexpr int kContextMenuIconSize = 18;
inline constexpr int kContextMenuIconGap = 6;

// Shows the entries as a popup menu at the global pointer position (kept on the screen) and
// waits until it closes. The chosen entry's action runs after the menu has closed and is not
// waited for; dismissing the menu runs nothing. The menu is the object "contextMenu".
QCoro::Task<void> showContextMenu(ContextMenuEntries entries, QWidget *context, QPoint globalPosition);
QCoro::Task<void> showContextMenu(const ContextMenuScope &scope, QWidget *context, QPoint globalPosition);

// The long-press form: a dialog "Select an option" over the window of `context` with one row
// per entry and a line for a divider. Tapping a row closes the dialog first and then runs the
// entry's action; closing it otherwise runs nothing. Finishes when the dialog has closed. The
// panel is the object "contextMenuDialog", its rows "contextMenuDialogRow".
QCoro::Task<void> showContextMenuDialog(ContextMenuEntries entries, QWidget *context);
QCoro::Task<void> showContextMenuDialog(const ContextMenuScope &scope, QWidget *context);

} // namespace quillet
