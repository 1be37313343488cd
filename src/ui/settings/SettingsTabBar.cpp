/*
 * Gives overflowing tabs one common width so that the bar scrolls by whole tabs. tabSizeHint()
 * measures the tabs and the room between the arrows, and wholeTabWidth() does the sums.
 */
#include "SettingsTabBar.h"

#include <QStyle>
#include <QStyleOptionTab>

#include <algorithm>
#include <numeric>

namespace quillet {

std::optional<int> wholeTabWidth(const QList<int> &naturalWidths, int barWidth, int viewWidth) {
    if (naturalWidths.isEmpty() || barWidth <= 0) return std::nullopt;
    const int total = std::accumulate(naturalWidths.begin(), naturalWidths.end(), 0);
    if (total <= barWidth) return std::nullopt;
    const int widest = *std::max_element(naturalWidths.begin(), naturalWidths.end());
    // Without this a view narrower than the widest tab would make the inner quotient 0 and divide
    // by it.
    if (viewWidth <= widest) return widest;
    // Natural widths 80, 100 and 120 in a bar of 290 with a view of 250: two tabs of 120 fit, so
    // each becomes 125.
    return viewWidth / (viewWidth / widest);
}

SettingsTabBar::SettingsTabBar(QWidget *parent) : QTabBar(parent) {}

int SettingsTabBar::barWidth() const {
    const auto *tabs = qobject_cast<const QTabWidget *>(parentWidget());
    return tabs ? tabs->width() : width();
}

QSize SettingsTabBar::tabSizeHint(int index) const {
    const QSize natural = QTabBar::tabSizeHint(index);
    QList<int> widths;
    widths.reserve(count());
    // Calls the base class by name, since the override would call itself without end.
    for (int i = 0; i < count(); ++i) widths << (i == index ? natural.width() : QTabBar::tabSizeHint(i).width());
    // The room the tabs scroll in: left of the arrows, which lie together at the right end, and
    // right of the tear drawn at the left edge once the bar has scrolled.
    const int bar = barWidth();
    QStyleOptionTab option;
    initStyleOption(&option, std::max(0, currentIndex()));
    // The style places the arrows for the bar's full width, not its present one.
    option.rect = QRect(0, 0, bar, natural.height());
    const int arrows = style()->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, this).left();
    const int tear = style()->subElementRect(QStyle::SE_TabBarTearIndicatorLeft, &option, this).width();
    const std::optional<int> width = wholeTabWidth(widths, bar, arrows - tear);
    return width ? QSize(*width, natural.height()) : natural;
}

// Set before any tab is added, as QTabWidget requires.
SettingsTabs::SettingsTabs(QWidget *parent) : QTabWidget(parent) { setTabBar(new SettingsTabBar); }

} // namespace quillet
