#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace quillet {

class AppEventSubscription;
class SearchFilterButton;
class SearchHolder;

// The search tab's bar: a field with the hint "Search in clipboard" and a leading icon, and at
// its end the shortcut hint "ctrl + F" and the filter button. It lists every item (the empty
// text) when it is made and takes the keyboard focus when first shown; Enter searches the
// field's text, and the app event "SEARCH_FOCUS" (Ctrl+F) gives the field the focus again. A
// press anywhere outside the field while it has the focus moves the focus on to the next
// control (the filter button is passed by, so it goes to the results).
class ClipSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit ClipSearchBar(std::shared_ptr<SearchHolder> search, QWidget *parent = nullptr);
    ~ClipSearchBar() override;

    QLineEdit *field() const { return m_field; }
    QLabel *shortcutHint() const { return m_shortcut; }
    SearchFilterButton *filterButton() const { return m_filter; }

    // Enter in the field: searches its text with every other value at its default.
    void searchFromBar();

    static QString hintText();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void moveFocusOn();

    std::shared_ptr<SearchHolder> m_search;
    QLineEdit *m_field;
    QLabel *m_shortcut;
    SearchFilterButton *m_filter;
    std::unique_ptr<AppEventSubscription> m_focusEvents;
    bool m_focusedOnce = false;
};

} // namespace quillet
