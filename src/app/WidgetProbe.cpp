/*
 * Answers one-line requests on a local socket with the place of a shown widget, measured from its
 * top-level window. Each line received goes through locate, which splits it into a path of object
 * names and an optional entry text or row number, follows the path down the widget tree, and
 * measures the widget, tab, menu entry or row it ends at. Nothing is remembered between requests,
 * so every answer reflects the widgets as they are at that moment.
 */
#include "WidgetProbe.h"

#include "AppLogger.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace quillet {

namespace {

// Shown with all its parents, and of some size. Widgets covered by others (an overlay that
// lets the pointer through, say) count as shown.
bool shown(const QWidget *widget) { return widget->isVisible() && !widget->rect().isEmpty(); }

// The first shown widget named `name` among `roots` and everything inside them.
QWidget *findShown(const QList<QWidget *> &roots, const QString &name) {
    // A hidden root is passed over with all it contains; a dialog owned by it is still reached,
    // being a top-level widget itself. Several children may share a name, for example on hidden
    // pages, so the first shown one is taken.
    for (QWidget *root : roots) {
        if (!root->isVisible()) continue;
        if (root->objectName() == name && shown(root)) return root;
        for (QWidget *child : root->findChildren<QWidget *>(name))
            if (shown(child)) return child;
    }
    return nullptr;
}

// The rectangle is in the widget's own coordinates and only its corner is moved. A tab at 80,0
// sized 60 by 30, in a tab bar at 10,40 of the window, gives "90 40 60 30" after the window id.
QString answer(const QWidget *widget, QRect rect) {
    const QWidget *window = widget->window();
    const QPoint topLeft = widget->mapTo(window, rect.topLeft());
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(window->winId())
        .arg(topLeft.x())
        .arg(topLeft.y())
        .arg(rect.width())
        .arg(rect.height());
}

QString withoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

} // namespace

void WidgetProbe::startWhenAsked(QObject *parent) {
    const QString path = qEnvironmentVariable("QUILLET_WIDGET_PROBE");
    if (!path.isEmpty()) new WidgetProbe(path, parent);
}

WidgetProbe::WidgetProbe(const QString &socketPath, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    // A socket file left behind by a run that crashed would make listen fail on Unix, so it is
    // removed first.
    QLocalServer::removeServer(socketPath);
    if (!m_server->listen(socketPath)) {
        qCWarning(appLogger).noquote() << "The widget probe cannot listen at" << socketPath;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so they are taken until none is
        // left.
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                // An incomplete line stays buffered until its rest arrives, and several lines that
                // arrive together are answered one by one in order.
                while (socket->canReadLine()) {
                    const QString request = QString::fromUtf8(socket->readLine()).trimmed();
                    socket->write(locate(request).toUtf8() + '\n');
                }
            });
        }
    });
    qCInfo(appLogger).noquote() << "The widget probe listens at" << socketPath;
}

QString WidgetProbe::locate(const QString &request) {
    if (request == QLatin1String("activePopup")) {
        QWidget *popup = QApplication::activePopupWidget();
        return popup && popup->isVisible() ? answer(popup, popup->rect()) : QStringLiteral("none");
    }
    QString path = request;
    QString entry;
    int row = -1;
    // The hash is looked for first, so brackets after it belong to the entry's text and are not
    // read as a row.
    if (const qsizetype hash = path.indexOf(QLatin1Char('#')); hash >= 0) {
        entry = path.mid(hash + 1);
        path.truncate(hash);
    } else if (path.endsWith(QLatin1Char(']')) && path.contains(QLatin1Char('['))) {
        // For "clipboardListView[12]" the bracket is at 17 and the size is 21, so 21 - 17 - 2 = 2
        // characters are read from 18, giving row 12.
        const qsizetype open = path.lastIndexOf(QLatin1Char('['));
        row = path.mid(open + 1, path.size() - open - 2).toInt();
        path.truncate(open);
    }
    QList<QWidget *> scope = QApplication::topLevelWidgets();
    QWidget *found = nullptr;
    // Each name narrows the scope to the widget found for it. The first match is final: if a later
    // name is not inside it, no other match is tried.
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        found = findShown(scope, name);
        if (!found) return QStringLiteral("none");
        scope = {found};
    }
    if (!found) return QStringLiteral("none");
    if (!entry.isEmpty()) {
        QTabBar *tabs = qobject_cast<QTabBar *>(found);
        // For a tab widget the measuring is done on its tab bar, which holds the texts and
        // rectangles of the tabs.
        if (auto *tabWidget = qobject_cast<QTabWidget *>(found)) tabs = tabWidget->tabBar();
        if (tabs) {
            for (int i = 0; i < tabs->count(); ++i)
                if (withoutMnemonic(tabs->tabText(i)) == entry) return answer(tabs, tabs->tabRect(i));
            return QStringLiteral("none");
        }
        if (auto *menu = qobject_cast<QMenu *>(found)) {
            for (QAction *action : menu->actions())
                if (action->isVisible() && withoutMnemonic(action->text()) == entry)
                    return answer(menu, menu->actionGeometry(action));
        }
        return QStringLiteral("none");
    }
    if (row >= 0) {
        QTabBar *tabs = qobject_cast<QTabBar *>(found);
        if (auto *tabWidget = qobject_cast<QTabWidget *>(found)) tabs = tabWidget->tabBar();
        if (tabs) return row < tabs->count() ? answer(tabs, tabs->tabRect(row)) : QStringLiteral("none");
        auto *view = qobject_cast<QAbstractItemView *>(found);
        if (!view || !view->model() || row >= view->model()->rowCount()) return QStringLiteral("none");
        QRect rect = view->visualRect(view->model()->index(row, 0));
        // A row whose items give no width of their own spans the view.
        if (rect.height() > 0 && rect.width() <= 0) rect.setRight(view->viewport()->width() - 1);
        // A row scrolled out of view is "none"; one that is partly visible is answered with its
        // full rectangle. visualRect counts from the viewport, hence the viewport in the answer
        // below.
        if (!rect.isValid() || !view->viewport()->rect().intersects(rect)) return QStringLiteral("none");
        return answer(view->viewport(), rect);
    }
    return answer(found, found->rect());
}

} // namespace quillet
