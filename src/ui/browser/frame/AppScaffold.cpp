#include "AppScaffold.h"

#include "AppNavigationBar.h"
#include "AppNavigationRail.h"
#include "MainActionButtons.h"
#include "ui/common/CompactLayoutWatcher.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

namespace quillet {

AppScaffold::AppScaffold(Fields fields, FrameActions actions, QWidget *parent)
    : QWidget(parent), m_tab(fields.tab), m_actions(std::move(actions)), m_appBar(fields.appBar), m_body(fields.body),
      m_bodyColor(std::move(fields.bodyColor)), m_bodyCorner(std::move(fields.bodyCorner)) {
    setObjectName(QStringLiteral("appScaffold"));
    // The rail left of the page, or the bar under it; the page keeps its cell in both.
    auto *root = new QGridLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->setRowStretch(0, 1);
    root->setColumnStretch(1, 1);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("scaffoldPage"));
    m_content->installEventFilter(this);
    auto *page = new QVBoxLayout(m_content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    if (m_appBar) page->addWidget(m_appBar);
    m_surface = new BodySurface;
    auto *surfaceLayout = new QVBoxLayout(m_surface);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    if (m_body) surfaceLayout->addWidget(m_body);
    page->addWidget(m_surface, 1);
    applyBodySurface();
    // The page stays a child of the scaffold and in its cell through every switch, so a switch
    // never hides it, and whatever in it has the focus keeps it.
    root->addWidget(m_content, 0, 1);

    m_watcher = new CompactLayoutWatcher(this, [this](bool compact) {
        build(compact);
        Q_EMIT layoutChanged(compact);
    });
    build(m_watcher->isCompact());
}

bool AppScaffold::isCompactLayout() const { return m_bar != nullptr; }

void AppScaffold::clearLayout() {
    // The rail takes its action buttons with it.
    delete m_rail;
    delete m_bar;
    delete m_actionButtons;
}

void AppScaffold::build(bool compact) {
    // The floating action buttons go with the layout and may hold the focus (Tab reaches them);
    // so may the frame around the page, while the page had no control for it. The page takes it
    // then.
    QWidget *focused = window()->focusWidget();
    const bool focusGoes =
        isVisible() && focused &&
        ((m_actionButtons && (focused == m_actionButtons || m_actionButtons->isAncestorOf(focused))) ||
         focused->isAncestorOf(this));
    clearLayout();
    auto *root = static_cast<QGridLayout *>(layout());
    if (compact) {
        m_actionButtons = new MainActionButtons(m_tab, true, false, m_actions, m_content);
        m_bar = new AppNavigationBar(m_tab);
        root->addWidget(m_bar, 1, 0, 1, 2);
        m_actionButtons->installEventFilter(this);
        m_actionButtons->show();
        m_actionButtons->raise();
    } else {
        const bool logoShown = m_tab == ShellTab::home || m_tab == ShellTab::collections;
        m_actionButtons = new MainActionButtons(m_tab, false, logoShown, m_actions);
        m_rail = new AppNavigationRail(m_tab, m_actionButtons);
        root->addWidget(m_rail, 0, 0);
    }
    placeFloatingButtons();
    if (focusGoes) focusPage();
}

void AppScaffold::focusPage() {
    // The page's first control that Tab reaches, as the shell gives a page the focus.
    for (QWidget *w = m_content->nextInFocusChain(); w && w != m_content; w = w->nextInFocusChain()) {
        if (!m_content->isAncestorOf(w) || (m_actionButtons && m_actionButtons->isAncestorOf(w))) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled() || !w->isVisibleTo(m_content))
            continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void AppScaffold::placeFloatingButtons() {
    int room = 0;
    if (m_bar && m_actionButtons) {
        m_actionButtons->adjustSize();
        const QSize size = m_actionButtons->sizeHint();
        m_actionButtons->setGeometry(QRect(QPoint(m_content->width() - size.width() - kFloatingMargin,
                                                  m_content->height() - size.height() - kFloatingMargin),
                                           size));
        if (size.height() > 0) room = size.height() + 2 * kFloatingMargin;
    }
    if (room == m_floatingRoom) return;
    m_floatingRoom = room;
    emit floatingRoomChanged(room);
}

bool AppScaffold::eventFilter(QObject *watched, QEvent *event) {
    const bool resized = event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest;
    if (resized && watched && (watched == m_content || watched == m_actionButtons)) placeFloatingButtons();
    return QWidget::eventFilter(watched, event);
}

void AppScaffold::setBodyColor(std::optional<ColorRole> role) {
    m_bodyColor = role;
    applyBodySurface();
}

void AppScaffold::setBodyCorner(std::optional<CornerRadii> corner) {
    m_bodyCorner = std::move(corner);
    applyBodySurface();
}

void AppScaffold::applyBodySurface() {
    m_surface->setDrawn(m_bodyCorner.has_value());
    m_surface->setRadii(m_bodyCorner.value_or(CornerRadii{}));
    m_surface->setColor(schemeColor(m_bodyColor.value_or(ColorRole::surface), palette()));
}

void AppScaffold::changeEvent(QEvent *event) {
    // The theme publishes its roles before it sets the palette: a palette change is a change
    // of scheme.
    if (event->type() == QEvent::PaletteChange) applyBodySurface();
    QWidget::changeEvent(event);
}

} // namespace quillet
