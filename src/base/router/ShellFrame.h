#pragma once

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace quillet {

// The frame around the tab pages of the shell: built once while the location stays inside
// the shell; the router view hands it the tab page to show. The app derives from it to put
// its watchers around `tabArea()`.
class ShellFrame : public QWidget {
    Q_OBJECT

public:
    explicit ShellFrame(QWidget *parent = nullptr);

    // Shows `page` in the tab area for the tab `tabIndex`. The router view owns the page and
    // deletes it when its route leaves the stack. A subclass that overrides this to follow
    // the tab calls the base first.
    virtual void setTabPage(QWidget *page, int tabIndex);

    QWidget *tabPage() const { return m_tabPage; }
    int tabIndex() const { return m_tabIndex; }

protected:
    // Where the tab pages go. The base frame fills itself with it; a subclass may move it
    // into a layout of its own.
    QStackedWidget *tabArea() const { return m_tabArea; }

private:
    QStackedWidget *m_tabArea;
    QPointer<QWidget> m_tabPage;
    int m_tabIndex = -1;
};

} // namespace quillet
