#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quillet {

class CompactLayoutWatcher;
class RoundedSurface;

// A card drawn only on wide windows: at most 576 wide the child alone, filling the view;
// wider, an elevated card (top corners rounded by 18, bottom corners square) with the given
// margin, or 12 above and 12 to the right, holding the child. It follows the window across
// the limit.
class ResponsiveCard : public QWidget {
public:
    // Takes the child.
    explicit ResponsiveCard(QWidget *child, std::optional<QMargins> margin = std::nullopt, QWidget *parent = nullptr);

    static QMargins defaultMargin() { return {0, 12, 12, 0}; }
    static constexpr qreal kCornerRadius = 18;

    QWidget *child() const { return m_child; }
    bool showsCard() const;
    QMargins cardMargin() const { return m_margin; }
    RoundedSurface *surface() const { return m_surface; }

private:
    void applyCompact(bool compact);

    QPointer<QWidget> m_child;
    QMargins m_margin;
    RoundedSurface *m_surface;
    CompactLayoutWatcher *m_watcher;
};

} // namespace quillet
