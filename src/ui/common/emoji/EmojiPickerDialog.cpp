/*
 * Builds the emoji sheet and runs it as a dialog that answers with one emoji. Tabs and the search
 * field both end in fill(), which rebuilds the grid; a click or activation there goes through
 * choose(), which stores the emoji and emits it. showEmojiPicker() turns that signal into the
 * dialog's result. The shown category is kept during a search, so clearing the field returns to
 * it. An event filter on the tabs and the grid's viewport keeps the indicator and the cell size in
 * step with the layout.
 */
#include "EmojiPickerDialog.h"

#include "EmojiCatalog.h"
#include "EmojiRecents.h"
#include "base/icons/AppIcon.h"
#include "ui/common/DialogHost.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace quillet {

namespace {
// The emoji family comes first so that it wins over the base family for characters both have; the
// base family serves the rest. The size is in pixels, so it does not follow the screen's font
// scaling.
QFont emojiFont(const QFont &base, int pixels) {
    QFont font = base;
    font.setFamilies({QStringLiteral("Noto Color Emoji"), base.family()});
    font.setPixelSize(pixels);
    return font;
}
} // namespace

// The catalog is held by reference and must outlive the dialog, as the static one from embedded()
// does. The recents may be null: the first tab is then empty and choices are not remembered.
EmojiPickerDialog::EmojiPickerDialog(const EmojiCatalog &catalog, std::shared_ptr<EmojiRecents> recents,
                                     QString language, QWidget *parent)
    : QWidget(parent), m_catalog(catalog), m_recents(std::move(recents)), m_language(std::move(language)) {
    setObjectName(QStringLiteral("EmojiPickerDialog"));
    setFixedHeight(kHeight);
    setAutoFillBackground(false);

    auto *bar = new QWidget;
    bar->setFixedHeight(kCategoryBarHeight);
    auto *tabs = new QHBoxLayout(bar);
    tabs->setContentsMargins(0, 0, 0, 2);
    tabs->setSpacing(0);
    // The recents take tab 0, so tab i stands for group i - 1 here and in showCategory(). A group
    // without entries gets "?" to keep that numbering.
    QStringList glyphs{QStringLiteral("🕘")};
    for (const EmojiGroup &group : m_catalog.groups())
        glyphs << (group.entries.isEmpty() ? QStringLiteral("?") : group.entries.first().emoji);
    for (int i = 0; i < glyphs.size(); ++i) {
        auto *tab = new QToolButton;
        tab->setAutoRaise(true);
        tab->setText(glyphs[i]);
        tab->setFont(emojiFont(font(), 20));
        tab->setToolTip(i == 0 ? tr("Recents") : m_catalog.groups()[i - 1].name);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(tab, &QToolButton::clicked, this, [this, i] { showCategory(i); });
        // The indicator follows its tab when the bar is laid out again.
        tab->installEventFilter(this);
        tabs->addWidget(tab);
        m_tabs << tab;
    }
    // A child of the bar but not in its layout, so its geometry can be set freely.
    m_indicator = new QWidget(bar);
    m_indicator->setAutoFillBackground(true);
    QPalette indicatorPalette = m_indicator->palette();
    indicatorPalette.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    m_indicator->setPalette(indicatorPalette);
    m_indicatorMove = new QVariantAnimation(this);
    m_indicatorMove->setDuration(kIndicatorMilliseconds);
    connect(m_indicatorMove, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_indicator->setGeometry(value.toRect()); });

    m_grid = new QListWidget;
    m_grid->setObjectName(QStringLiteral("emojiGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    m_grid->setSpacing(0);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setFont(emojiFont(font(), kEmojiSize));
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Resize events reach the viewport, not the list, when a scroll bar appears or goes, and the
    // cell width depends on the viewport.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(item->text()); });
    connect(m_grid, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { choose(item->text()); });
    m_noRecents = new QLabel(tr("No Recents"));
    m_noRecents->setAlignment(Qt::AlignCenter);
    QFont muted = font();
    muted.setPixelSize(20);
    m_noRecents->setFont(muted);
    m_noRecents->setForegroundRole(QPalette::PlaceholderText);
    m_stack = new QStackedWidget;
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_noRecents);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 0, 8, 4);
    m_searchButton = new QToolButton;
    m_searchButton->setIcon(appIcon(IconId::search, palette().color(QPalette::ButtonText), 20));
    m_searchButton->setToolTip(tr("Search"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("emojiSearch"));
    m_search->setPlaceholderText(tr("Search"));
    m_backspace = new QToolButton;
    m_backspace->setText(QStringLiteral("⌫"));
    m_backspace->setToolTip(tr("Backspace"));
    connect(m_searchButton, &QToolButton::clicked, m_search, [this] { m_search->setFocus(); });
    // Deletes in the search field, and through textChanged also refreshes the grid.
    connect(m_backspace, &QToolButton::clicked, this, [this] { m_search->backspace(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Spaces alone count as no search and bring back the category that was shown before it.
        if (text.trimmed().isEmpty()) {
            showCategory(m_category);
            return;
        }
        fill(m_catalog.search(text, m_language));
    });
    bottom->addWidget(m_searchButton);
    bottom->addWidget(m_search, 1);
    bottom->addWidget(m_backspace);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_stack, 1);
    column->addLayout(bottom);
    // Comes last because it uses the tabs, the indicator, the grid and the stack, which must all
    // exist by now.
    showCategory(0);
}

void EmojiPickerDialog::showCategory(int category) {
    // Out-of-range numbers are clamped: with 10 tabs, 12 becomes 9 and -1 becomes 0. The recents
    // tab is there even for an empty catalog, so the upper bound is never below 0.
    m_category = qBound(0, category, int(m_tabs.size()) - 1);
    if (m_category == 0) {
        fill(m_recents ? m_recents->list() : QStringList());
    } else {
        QStringList emojis;
        for (const EmojiEntry &entry : m_catalog.groups()[m_category - 1].entries) emojis << entry.emoji;
        fill(emojis);
    }
    // Decided after fill(), which leaves the stack alone for an empty list. An empty group still
    // shows the grid; the label is for the recents.
    m_stack->setCurrentWidget(m_category == 0 && m_grid->count() == 0 ? static_cast<QWidget *>(m_noRecents) : m_grid);
    // Before the sheet is visible the line is placed at once, since there is no earlier position
    // worth moving from.
    moveIndicator(isVisible());
}

// Tab and indicator share the bar as parent, so the tab's x can be used unchanged. In the 46 high
// bar the line lies at y 44, in the 2 pixels the layout's bottom margin keeps free.
QRect EmojiPickerDialog::indicatorTarget() const {
    const QToolButton *tab = m_tabs[m_category];
    return QRect(tab->x(), tab->parentWidget()->height() - 2, tab->width(), 2);
}

void EmojiPickerDialog::moveIndicator(bool animated) {
    // A move still running would overwrite the geometry set below on its next step. An animated
    // move then starts from where the line is now, so a quick second click does not make it jump.
    m_indicatorMove->stop();
    if (!animated) {
        m_indicator->setGeometry(indicatorTarget());
        return;
    }
    m_indicatorMove->setStartValue(m_indicator->geometry());
    m_indicatorMove->setEndValue(indicatorTarget());
    m_indicatorMove->start();
}

void EmojiPickerDialog::fitColumns() {
    // Worked out from the grid's width as it is now, again at every resize: before the sheet is
    // laid out the grid has a default width, and a scroll bar that comes or goes narrows it.
    const int cell = qMax(kEmojiSize + 8, m_grid->viewport()->width() / kColumns);
    // A viewport 500 wide gives cells of 50 by 40; the width never goes below 36. An unchanged
    // size is not set again, which spares the list a new layout on each resize.
    const QSize size(cell, kEmojiSize + 12);
    if (m_grid->gridSize() != size) m_grid->setGridSize(size);
}

bool EmojiPickerDialog::eventFilter(QObject *watched, QEvent *event) {
    // The tabs report their first events while the sheet is still being built.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize) fitColumns();
    // Just the current tab matters. The line jumps without animation here, so it stays under its
    // tab while the window is being resized.
    if (m_indicatorMove && watched == m_tabs.value(m_category) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        moveIndicator(false);
    return QWidget::eventFilter(watched, event);
}

void EmojiPickerDialog::fill(const QStringList &emojis) {
    m_grid->clear();
    // Measured again after clearing, because the old content's scroll bar may have narrowed the
    // viewport.
    fitColumns();
    for (const QString &emoji : emojis) {
        auto *item = new QListWidgetItem(emoji);
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->addItem(item);
    }
    // Needed when a search starts on the empty recents: its hits would otherwise stay hidden
    // behind the label.
    if (!emojis.isEmpty()) m_stack->setCurrentWidget(m_grid);
}

QStringList EmojiPickerDialog::shownEmojis() const {
    QStringList out;
    // The grid may be hidden behind the label; then nothing counts as shown.
    if (m_stack->currentWidget() != m_grid) return out;
    for (int i = 0; i < m_grid->count(); ++i) out << m_grid->item(i)->text();
    return out;
}

void EmojiPickerDialog::choose(const QString &emoji) {
    // Stored before the signal, so receivers already find the emoji in the recents. The grid is
    // not refilled, so an open recents tab keeps its order until it is shown again.
    if (m_recents) m_recents->add(emoji);
    emit emojiChosen(emoji);
}

// Automatic filling is off for this widget, so the whole sheet is painted here in the window
// colour.
void EmojiPickerDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

QCoro::Task<Opt<QString>> showEmojiPicker(QWidget *context, std::shared_ptr<EmojiRecents> recents, QString language) {
    DialogHost *host = DialogHost::forWindow(context);
    if (!host) co_return std::nullopt;
    auto *picker = new EmojiPickerDialog(EmojiCatalog::embedded(), std::move(recents), std::move(language));
    // The host covers the window below its title strip: the sheet is as wide as the host and
    // lies on its bottom edge.
    picker->setMinimumWidth(qMax(280, host->width()));
    QPointer<EmojiPickerDialog> guard(picker);
    QObject::connect(picker, &EmojiPickerDialog::emojiChosen, picker,
                     [picker](const QString &emoji) { DialogHost::closeDialogOf(picker, emoji); });
    DialogOptions options;
    // A sheet along the bottom edge of the window.
    options.insetPadding = QMargins(0, qMax(0, host->height() - EmojiPickerDialog::kHeight), 0, 0);
    const QVariant result = co_await host->exec(picker, options);
    // An invalid variant means the dialog ended without a choice, which is answered as none.
    if (!result.isValid()) co_return std::nullopt;
    co_return result.toString();
}

} // namespace quillet
