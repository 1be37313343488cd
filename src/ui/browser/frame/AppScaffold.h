#pragma once

#include "AppNavigationBar.h"
#include "AppNavigationRail.h"
#include "BodySurface.h"
#include "FrameActions.h"
#include "MainActionButtons.h"
#include "ui/common/ThemeColors.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace quillet {

class CompactLayoutWatcher;

// The frame of every tab page. In a compact window (at most 576 wide) it shows the app bar
// and the body over the bottom navigation bar, with the tab's main action buttons floating
// at the bottom right of the body; wider, the navigation rail with the main action buttons
// on its top stands left of the app bar and body. It switches whenever a resize crosses the
// limit, and the switch leaves the focus where it was in the app bar and body; a focus on the
// floating buttons, or on the frame around a page that had no control for it, goes to the
// page's first control that Tab reaches.
class AppScaffold : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        // 0 clipboard, 1 search, 2 collections, 3 settings.
        ShellTab tab = ShellTab::home;
        // The tab's header, or none.
        QWidget *appBar = nullptr;
        // The tab's content.
        QWidget *body = nullptr;
        // The scheme's role that colours the surface behind the body when a corner is given;
        // the scheme's surface otherwise. The surface follows every change of theme.
        std::optional<ColorRole> bodyColor;
        // When given, the body is laid on a flat surface of this shape.
        std::optional<CornerRadii> bodyCorner;
    };

    // The distance of the floating action buttons from the body's edges.
    static constexpr int kFloatingMargin = 16;

    // Takes the app bar and the body.
    AppScaffold(Fields fields, FrameActions actions, QWidget *parent = nullptr);

    ShellTab tab() const { return m_tab; }
    bool isCompactLayout() const;
    QWidget *appBar() const { return m_appBar; }
    QWidget *body() const { return m_body; }
    BodySurface *bodySurface() const { return m_surface; }

    // The rail in the wide layout, else null.
    AppNavigationRail *navigationRail() const { return m_rail; }
    // The bottom bar in the compact layout, else null.
    AppNavigationBar *navigationBar() const { return m_bar; }
    // The main action buttons of the current layout: on the rail or floating.
    MainActionButtons *mainActionButtons() const { return m_actionButtons; }

    // The height the floating action buttons take over the bottom of the body, their margins
    // included: 0 in the wide layout and on tabs without buttons. A list in the body leaves this
    // much room under its last row, so the buttons never cover it.
    int floatingRoom() const { return m_floatingRoom; }

    // Pages whose body extras depend on the layout set them again on `layoutChanged`.
    void setBodyColor(std::optional<ColorRole> role);
    void setBodyCorner(std::optional<CornerRadii> corner);

Q_SIGNALS:
    // After the frame switched to the other layout.
    void layoutChanged(bool compact);
    // When floatingRoom() changed.
    void floatingRoomChanged(int room);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build(bool compact);
    void clearLayout();
    void focusPage();
    void placeFloatingButtons();
    void applyBodySurface();

    ShellTab m_tab;
    FrameActions m_actions;
    QPointer<QWidget> m_appBar;
    QPointer<QWidget> m_body;
    std::optional<ColorRole> m_bodyColor;
    std::optional<CornerRadii> m_bodyCorner;
    CompactLayoutWatcher *m_watcher = nullptr;
    // The app bar over the body surface; in the same cell of both layouts.
    QWidget *m_content;
    BodySurface *m_surface;
    QPointer<AppNavigationRail> m_rail;
    QPointer<AppNavigationBar> m_bar;
    // On the rail (and deleted with it) or floating over the page.
    QPointer<MainActionButtons> m_actionButtons;
    int m_floatingRoom = 0;
};

} // namespace quillet
