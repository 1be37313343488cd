#pragma once

#include "model/state/Subscription.h"

#include "SearchFilter.h"

#include <QAbstractButton>

#include <functional>
#include <memory>

namespace quillet {

class SearchHolder;

// The filter button at the end of the search bar, tooltip "Apply Filter". It shows the filter
// of the holder's state and is filled with the primary colour while a date range, a type or a
// category narrows the search. A press opens the filter dialog with that filter; a returned
// filter starts the search over with the bar's text and exactly the returned filters.
class SearchFilterButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 40;
    static constexpr int kIconSize = 20;

    // `barText` is the search bar's current text.
    SearchFilterButton(std::shared_ptr<SearchHolder> search, std::function<QString()> barText,
                       QWidget *parent = nullptr);
    ~SearchFilterButton() override;

    const SearchFilter &filter() const { return m_filter; }
    bool isHighlighted() const { return m_filter.narrows(); }
    // How often the shown filter changed.
    int rebuilds() const { return m_rebuilds; }

    QSize sizeHint() const override { return {kSize, kSize}; }

    // Searches with the bar's text and `filter`, starting over, with every absent value cleared.
    void applyFilter(const SearchFilter &filter);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<void> openDialog();

    std::shared_ptr<SearchHolder> m_search;
    std::function<QString()> m_barText;
    SearchFilter m_filter;
    Subscription m_listener;
    int m_rebuilds = 0;
};

} // namespace quillet
