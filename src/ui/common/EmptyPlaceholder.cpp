/*
 * Builds the centred icon and message once, in the constructor; the equal stretches above and
 * below them keep the pair in the vertical middle however tall the placeholder grows.
 */
#include "EmptyPlaceholder.h"

#include "PaintedIcon.h"
#include "PlainLabel.h"
#include "TextStyles.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillet {

EmptyPlaceholder::EmptyPlaceholder(QString message, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emptyPlaceholder"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addStretch(1);

    m_icon = new PaintedIcon(IconId::emptyTray, kIconSize, this);
    m_icon->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);

    m_message = plainLabel(message, this);
    m_message->setObjectName(QStringLiteral("emptyPlaceholderMessage"));
    m_message->setFont(textstyle::bodyLarge(font()));
    m_message->setForegroundRole(QPalette::PlaceholderText);
    m_message->setAlignment(Qt::AlignHCenter);
    // Without wrapping, a long message would widen the least width of the whole placeholder.
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    column->addStretch(1);
}

} // namespace quillet
