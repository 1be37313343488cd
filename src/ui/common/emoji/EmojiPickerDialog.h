#pragma once

#include "model/Field.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;

namespace quillet {

class EmojiCatalog;
class EmojiRecents;

// The emoji picker sheet: 256 high, a category bar of 46 (recents first, then Unicode's
// groups) whose indicator moves in 300 ms, the emojis in 10 columns at size 28 without
// spacing, and a bottom bar with backspace and search ("Search"). It opens on the recents;
// an empty recent list shows "No Recents". Choosing an emoji remembers it and emits it.
class EmojiPickerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 256;
    static constexpr int kColumns = 10;
    static constexpr int kEmojiSize = 28;
    static constexpr int kCategoryBarHeight = 46;
    static constexpr int kIndicatorMilliseconds = 300;

    EmojiPickerDialog(const EmojiCatalog &catalog, std::shared_ptr<EmojiRecents> recents, QString language,
                      QWidget *parent = nullptr);

    // 0 is the recents; 1 and on the catalog's groups.
    int currentCategory() const { return m_category; }
    void showCategory(int category);
    QListWidget *grid() const { return m_grid; }
    QLabel *noRecentsLabel() const { return m_noRecents; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *categoryTab(int category) const { return m_tabs.value(category); }
    // The line under the shown category's tab.
    QWidget *indicator() const { return m_indicator; }
    // The emojis shown now.
    QStringList shownEmojis() const;
    void choose(const QString &emoji);

Q_SIGNALS:
    void emojiChosen(const QString &emoji);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fill(const QStringList &emojis);
    // Cells of a tenth of the grid's width, so a row holds 10 emojis.
    void fitColumns();
    // Where the indicator belongs: 2 high along the bottom of the shown category's tab.
    QRect indicatorTarget() const;
    // Moves the indicator there, in kIndicatorMilliseconds when `animated`, else at once.
    void moveIndicator(bool animated);

    const EmojiCatalog &m_catalog;
    std::shared_ptr<EmojiRecents> m_recents;
    QString m_language;
    int m_category = 0;
    QList<QToolButton *> m_tabs;
    QWidget *m_indicator = nullptr;
    QVariantAnimation *m_indicatorMove = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListWidget *m_grid = nullptr;
    QLabel *m_noRecents = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchButton = nullptr;
    QToolButton *m_backspace = nullptr;
};

// Opens the picker at the bottom of the window of `context`, over everything, and answers the
// chosen emoji, or none when it was dismissed.
QCoro::Task<Opt<QString>> showEmojiPicker(QWidget *context, std::shared_ptr<EmojiRecents> recents, QString language);

} // namespace quillet
