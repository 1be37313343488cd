/*
 * Turns typing, Enter and the focus event into searches on the shared SearchHolder and keeps the
 * keyboard focus where the user expects it. The constructor wires everything and ends with an
 * empty search, so results are asked for before anyone types. The filter button gets a function
 * that reads the field's text at the moment it searches, so bar and button work on the same text.
 * An event filter on the whole application notices presses outside the field, and moveFocusOn()
 * then picks the next control.
 */
#include "ClipSearchBar.h"

#include "SearchFilterButton.h"
#include "SearchHolder.h"
#include "base/icons/AppIcon.h"
#include "ui/browser/frame/NavigationDestinations.h"
#include "ui/common/AppEventBus.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace quillet {

namespace {
constexpr int kIconSize = 20;
} // namespace

QString ClipSearchBar::hintText() { return QCoreApplication::translate("ClipSearchBar", "Search in clipboard"); }

// m_search is declared before m_filter, so the button receives the filled member and not the
// parameter, which has been moved from by then.
ClipSearchBar::ClipSearchBar(std::shared_ptr<SearchHolder> search, QWidget *parent)
    : QWidget(parent), m_search(std::move(search)), m_field(new QLineEdit), m_shortcut(plainLabel()),
      m_filter(new SearchFilterButton(m_search, [this] { return m_field->text(); })) {
    setObjectName(QStringLiteral("ClipSearchBar"));
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(hintText());
    m_field->setFont(textstyle::bodyLarge(font()));
    m_field->setClearButtonEnabled(false);
    m_field->setFrame(false);
    m_field->setMinimumHeight(SearchFilterButton::kSize);
    m_field->addAction(appIcon(IconId::search, schemeColor(ColorRole::onSurfaceVariant, palette()), kIconSize),
                       QLineEdit::LeadingPosition);
    m_shortcut->setObjectName(QStringLiteral("searchShortcutHint"));
    m_shortcut->setText(ctrlShortcutHint(QStringLiteral("F")));
    QFont small = textstyle::bodyMedium(font());
    small.setPixelSize(12);
    m_shortcut->setFont(small);
    m_shortcut->setForegroundRole(QPalette::PlaceholderText);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(0);
    row->addWidget(m_field, 1);
    row->addSpacing(8);
    row->addWidget(m_shortcut);
    row->addSpacing(12);
    row->addWidget(m_filter);
    // Giving focus to the bar itself gives it to the field.
    setFocusProxy(m_field);

    connect(m_field, &QLineEdit::returnPressed, this, &ClipSearchBar::searchFromBar);
    m_focusEvents = std::make_unique<AppEventSubscription>(
        searchFocusEventKey, QList<AppEventListener>{[this] { m_field->setFocus(Qt::ShortcutFocusReason); }});
    // Presses go to whichever widget is under the pointer, so a filter on the field alone would
    // miss them.
    qApp->installEventFilter(this);

    // Every item, with no word condition.
    m_search->search(QString());
}

ClipSearchBar::~ClipSearchBar() { qApp->removeEventFilter(this); }

void ClipSearchBar::searchFromBar() { m_search->search(m_field->text()); }

void ClipSearchBar::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears; later ones must not pull the focus back.
    if (m_focusedOnce) return;
    m_focusedOnce = true;
    m_field->setFocus(Qt::OtherFocusReason);
}

bool ClipSearchBar::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && m_field->hasFocus()) {
        // A press the field does not take moves the focus on once; as the press propagates to
        // the parents the field no longer has the focus.
        auto *widget = qobject_cast<QWidget *>(watched);
        // The press is also seen on its way through the native window object, which is no QWidget,
        // so the cast gives null and that pass is skipped. Presses in other windows leave the
        // focus alone.
        if (widget && widget->window() == window() && widget != m_field && !m_field->isAncestorOf(widget))
            moveFocusOn();
    }
    return QWidget::eventFilter(watched, event);
}

void ClipSearchBar::moveFocusOn() {
    // The next control in the traversal order that Tab reaches.
    for (QWidget *next = m_field->nextInFocusChain(); next && next != m_field; next = next->nextInFocusChain()) {
        // Focus policies are bit flags: the filter button's ClickFocus has no TabFocus bit and is
        // skipped, while StrongFocus contains it and passes.
        if ((next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !next->isVisible() || !next->isEnabled()) continue;
        if (next->window() != window()) continue;
        next->setFocus(Qt::TabFocusReason);
        return;
    }
    // The chain is a ring; back at the field, no other control can take the focus.
    m_field->clearFocus();
}

void ClipSearchBar::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_field->setPlaceholderText(hintText());
        m_shortcut->setText(ctrlShortcutHint(QStringLiteral("F")));
    }
}

} // namespace quillet
