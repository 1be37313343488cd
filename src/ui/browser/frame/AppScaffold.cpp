#include "AppScaffold.h"

#include "AppNavigationBar.h"
#include "AppNavigationRail.h"
#include "MainActionButtons.h"
#include "RailLayout.h"
#include "ui/common/CompactLayoutWatcher.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quillet {

AppScaffold::AppScaffold(Fields fields, FrameActions actions, QWidget *parent)
    : QWidget(parent), m_tab(fields.tab), m_actions(std::move(actions)), m_appBar(fields.appBar), m_body(fields.body),
      m_bodyColor(std::move(fields.bodyColor)), m_bodyCorner(std::move(fields.bodyCorner)) {
    setObjectName(QStringLiteral("appScaffold"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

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

    m_watcher = new CompactLayoutWatcher(this, [this](bool compact) {
        build(compact);
        Q_EMIT layoutChanged(compact);
    });
    build(m_watcher->isCompact());
}

bool AppScaffold::isCompactLayout() const { return m_bar != nullptr; }

AppNavigationRail *AppScaffold::navigationRail() const { return m_railLayout ? m_railLayout->rail() : nullptr; }

void AppScaffold::clearLayout() {
    // The page outlives the layouts: take it out of the rail layout before that goes.
    m_content->setParent(this);
    layout()->removeWidget(m_content);
    delete m_railLayout;
    delete m_bar;
    delete m_actionButtons;
}

void AppScaffold::build(bool compact) {
    clearLayout();
    auto *root = static_cast<QVBoxLayout *>(layout());
    if (compact) {
        m_actionButtons = new MainActionButtons(m_tab, true, false, m_actions, m_content);
        root->addWidget(m_content, 1);
        m_bar = new AppNavigationBar(m_tab);
        root->addWidget(m_bar);
        m_content->show();
        m_actionButtons->installEventFilter(this);
        m_actionButtons->show();
        m_actionButtons->raise();
        placeFloatingButtons();
    } else {
        const bool logoShown = m_tab == ShellTab::home || m_tab == ShellTab::collections;
        m_actionButtons = new MainActionButtons(m_tab, false, logoShown, m_actions);
        m_railLayout = new RailLayout(m_tab, m_actionButtons, m_content);
        root->addWidget(m_railLayout);
        m_content->show();
        placeFloatingButtons();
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
