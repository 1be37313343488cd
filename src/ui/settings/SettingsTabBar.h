#pragma once

// The settings page's tab bar. Where the tabs do not all fit, they take one width, the room
// left of the scroll arrows holding a whole number of them: the bar scrolls by whole tabs, so
// no tab is shown cut by the arrows or the edge.

#include <QList>
#include <QTabBar>
#include <QTabWidget>

#include <optional>

namespace quillet {

// The one width of every tab when tabs of `naturalWidths` do not fit in `barWidth`: the widest
// tab's width, stretched so that `viewWidth` (the room left of the arrows) holds a whole number
// of tabs. None when every tab fits as it is.
std::optional<int> wholeTabWidth(const QList<int> &naturalWidths, int barWidth, int viewWidth);

class SettingsTabBar : public QTabBar {
public:
    explicit SettingsTabBar(QWidget *parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;

private:
    // The width the bar is given: its tab widget's.
    int barWidth() const;
};

// A tab widget whose bar is a SettingsTabBar.
class SettingsTabs : public QTabWidget {
public:
    explicit SettingsTabs(QWidget *parent = nullptr);
};

} // namespace quillet
