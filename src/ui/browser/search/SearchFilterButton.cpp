/*
 * Shows whether the current search is narrowed and lets the user change its filters. The shown
 * filter is a copy taken from the holder's state, at construction and then through the listener.
 * Choosing a filter does not write that copy: openDialog() waits for the dialog, applyFilter()
 * starts a search, and the button changes once the holder reports a state with other filters.
 */
#include "SearchFilterButton.h"

#include "SearchFilterDialog.h"
#include "SearchHolder.h"
#include "base/icons/AppIcon.h"
#include "ui/common/ThemeColors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace quillet {

namespace {
QString tooltipText() { return QCoreApplication::translate("SearchFilterButton", "Apply Filter"); }
} // namespace

// m_filter is read from m_search, which is declared earlier and therefore already set.
SearchFilterButton::SearchFilterButton(std::shared_ptr<SearchHolder> search, std::function<QString()> barText,
                                       QWidget *parent)
    : QAbstractButton(parent), m_search(std::move(search)), m_barText(std::move(barText)),
      m_filter(SearchFilter::fromState(m_search->state())) {
    setObjectName(QStringLiteral("searchFilterButton"));
    setToolTip(tooltipText());
    setAccessibleName(tooltipText());
    setCursor(Qt::PointingHandCursor);
    // Its own focus, which Tab passes by: from the bar the focus goes on to the results.
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_Hover);
    m_listener = m_search->listen([this](const SearchState &, const SearchState &now) {
        SearchFilter next = SearchFilter::fromState(now);
        // Most state changes of a search can leave the filters as they were; those cause no
        // repaint and are not counted.
        if (next == m_filter) return;
        m_filter = std::move(next);
        ++m_rebuilds;
        update();
    });
    // The returned task is dropped; the coroutine still runs on after its first wait.
    connect(this, &QAbstractButton::clicked, this, [this] { openDialog(); });
}

SearchFilterButton::~SearchFilterButton() = default;

void SearchFilterButton::applyFilter(const SearchFilter &filter) {
    SearchArguments arguments;
    arguments.from = filter.from;
    arguments.to = filter.to;
    arguments.types = filter.types;
    arguments.textCategories = filter.textCategories;
    arguments.sortBy = filter.sortBy;
    arguments.order = filter.order;
    // Together these two make absent values in `filter` count as cleared.
    arguments.reset = true;
    arguments.keepFilters = false;
    m_search->search(m_barText(), arguments);
}

QCoro::Task<void> SearchFilterButton::openDialog() {
    // The button can be destroyed while the dialog is open, so `self` is tested before any member
    // is used after the wait.
    QPointer<SearchFilterButton> self(this);
    // Named before the co_await: see "GCC 12 and co_await" in ARCHITECTURE.md.
    QCoro::Task<Opt<SearchFilter>> asking = SearchFilterDialog::ask(m_filter, this);
    const Opt<SearchFilter> chosen = co_await std::move(asking);
    // Nothing when the dialog was dismissed or the page has gone meanwhile.
    if (!self || !chosen || !isVisible()) co_return;
    applyFilter(*chosen);
}

void SearchFilterButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The button of 40 pixels gets a disc of 36.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    QColor iconColor = schemeColor(ColorRole::onSurfaceVariant, palette());
    // The filled disc takes precedence over the hover tint, so a narrowed search looks the same
    // under the pointer.
    if (isHighlighted()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(schemeColor(ColorRole::primary, palette()));
        painter.drawEllipse(box);
        iconColor = schemeColor(ColorRole::onPrimary, palette());
    } else if (underMouse() || hasFocus()) {
        QColor hover = schemeColor(ColorRole::onSurface, palette());
        hover.setAlphaF(0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawEllipse(box);
    }
    const QRectF icon(QPointF(0, 0), QSizeF(kIconSize, kIconSize));
    // The centres (20, 20) and (10, 10) differ by 10, so the icon covers 10 to 30 on both axes.
    paintAppIcon(painter, IconId::filter, icon.translated(QRectF(rect()).center() - icon.center()), iconColor);
}

void SearchFilterButton::changeEvent(QEvent *event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setToolTip(tooltipText());
        setAccessibleName(tooltipText());
    }
}

} // namespace quillet
