#pragma once

#include <QObject>

class QLocalServer;
class QWidget;

namespace quillet {

// Where the end-to-end tests find what they click: with QUILLET_WIDGET_PROBE naming a local
// socket, the program answers each line it is sent there with the place of a shown widget, so
// a test clicks a widget by its object name and never by a position it measured.
//   "settingsTabs#Customization"  a tab of a tab widget, or an entry of a menu, by its text
//   "SettingsPage/AutoCopyLimitTile/tileDropdown"  widgets inside widgets, by object name
//   "clipboardListView[0]"        a row of a list view, or a tab of a tab widget by its number
//   "activePopup"                 the open popup (a drop-down's list, a menu), if any
// The answer is "<window id> <x> <y> <width> <height>", the window being the top-level one
// that shows it and the place relative to that window, or "none" while it is not shown.
class WidgetProbe : public QObject {
    Q_OBJECT
public:
    // Starts the probe when the environment asks for it; does nothing otherwise.
    static void startWhenAsked(QObject *parent);

    // The answer to one request, as described above.
    static QString locate(const QString &request);

private:
    explicit WidgetProbe(const QString &socketPath, QObject *parent);
    QLocalServer *m_server;
};

} // namespace quillet
