#include "CollectionTile.h"

#include "base/icons/AppIcon.h"
#include "ui/common/TextStyles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace quillet {

namespace {
QLabel *plainLabel(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

CollectionTile::CollectionTile(ClipCollection collection, Actions actions, int cornerRadius, QWidget *parent)
    : QWidget(parent), m_collection(std::move(collection)), m_actions(std::move(actions)),
      m_cornerRadius(cornerRadius) {
    setObjectName(QStringLiteral("CollectionTile"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    m_emoji = plainLabel(this);
    QFont emojiFont = font();
    emojiFont.setPixelSize(28);
    m_emoji->setFont(emojiFont);
    m_emoji->setText(m_collection.emoji);
    m_emoji->setFixedWidth(40);
    m_emoji->setAlignment(Qt::AlignCenter);

    m_title = plainLabel(this);
    QFont titleFont = textstyle::bodyLarge(font());
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    m_title->setText(m_collection.title);
    m_subtitle = plainLabel(this);
    m_subtitle->setFont(textstyle::bodyMedium(font()));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_subtitle->setMinimumWidth(0);
    m_title->setMinimumWidth(0);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_chevron = plainLabel(this);
    m_chevron->setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›"));
    QFont chevronFont = font();
    chevronFont.setPixelSize(24);
    m_chevron->setFont(chevronFont);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addStretch();
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(16);
    row->addWidget(m_emoji);
    row->addLayout(texts, 1);
    row->addWidget(m_chevron);

    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(kLongPressMilliseconds);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        showContextMenuDialog(menuEntries(), this);
    });
    updateSubtitle();
}

QString CollectionTile::noDescriptionText() { return tr("No description"); }

void CollectionTile::setCornerRadius(int radius) {
    m_cornerRadius = radius;
    update();
}

void CollectionTile::updateSubtitle() {
    const QString text = m_collection.description.value_or(QString());
    const QString shown = text.isEmpty() ? noDescriptionText() : text;
    m_subtitle->setToolTip(QString());
    m_subtitle->setText(m_subtitle->fontMetrics().elidedText(shown, Qt::ElideRight, qMax(0, m_subtitle->width())));
    m_title->setText(m_title->fontMetrics().elidedText(m_collection.title, Qt::ElideRight, qMax(0, m_title->width())));
}

void CollectionTile::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    updateSubtitle();
}

ContextMenuEntries CollectionTile::menuEntries() const {
    const QColor colour = palette().color(QPalette::WindowText);
    const ClipCollection collection = m_collection;
    const Actions actions = m_actions;
    return makeContextMenuEntries({
        ContextMenuEntry::option(tr("Edit"), appIcon(IconId::collections, colour, kContextMenuIconSize),
                                 [actions, collection] {
                                     if (actions.edit) actions.edit(collection);
                                 }),
        ContextMenuEntry::divider(),
        ContextMenuEntry::option(tr("Delete"), appIcon(IconId::remove, colour, kContextMenuIconSize),
                                 [actions, collection] {
                                     if (actions.remove) actions.remove(collection);
                                 }),
    });
}

void CollectionTile::paintEvent(QPaintEvent *) {
    if (!m_hovered && !hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor overlay = palette().color(QPalette::WindowText);
    overlay.setAlphaF(hasFocus() ? 0.12 : 0.08);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, overlay);
}

void CollectionTile::mousePressEvent(QMouseEvent *event) {
    m_longPressed = false;
    if (event->button() == Qt::LeftButton) m_longPress->start();
    if (event->button() == Qt::RightButton) showContextMenu(menuEntries(), this, event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void CollectionTile::mouseReleaseEvent(QMouseEvent *event) {
    const bool wasPending = m_longPress->isActive();
    m_longPress->stop();
    if (event->button() == Qt::LeftButton && wasPending && !m_longPressed &&
        rect().contains(event->position().toPoint()) && m_actions.open)
        m_actions.open(m_collection);
    QWidget::mouseReleaseEvent(event);
}

void CollectionTile::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        m_actions.open) {
        m_actions.open(m_collection);
        return;
    }
    if (event->key() == Qt::Key_Menu) {
        showContextMenu(menuEntries(), this, mapToGlobal(rect().center()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void CollectionTile::enterEvent(QEnterEvent *event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void CollectionTile::leaveEvent(QEvent *event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace quillet
