/*
 * Lays out a page header of fixed height as one row: an optional back button, then the title,
 * which takes the remaining width. A click on the button runs the callback handed to the
 * constructor. The button's icon is made for one colour, so a palette change goes through
 * changeEvent() to restyle(), which makes it anew.
 */
#include "PageAppBar.h"

#include "PlainLabel.h"
#include "TextStyles.h"
#include "base/icons/AppIcon.h"
#include "ui/common/emoji/EmojiGlyph.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace quillet {

PageAppBar::PageAppBar(const QString &title, std::function<void()> onBack, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(8);
    // An empty std::function tests false; m_back then stays null, and backButton() returns null.
    if (onBack) {
        m_back = new QToolButton(this);
        m_back->setObjectName(QStringLiteral("back"));
        m_back->setIconSize(QSize(24, 24));
        m_back->setAutoRaise(true);
        m_back->setProperty("buttonStyle", QStringLiteral("icon"));
        m_back->setToolTip(QCoreApplication::translate("PageAppBar", "Back"));
        // The callback moves into the connection's lambda, which keeps it for as long as the
        // connection lasts.
        connect(m_back, &QToolButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
        row->addWidget(m_back);
    }
    m_title = plainLabel(title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    // A collection's page is titled with its emoji.
    m_title->setFont(withColourEmoji(textstyle::headlineSmall(font()), EmojiFirst::no));
    row->addWidget(m_title, 1);
    // With the margins of 8 above and below, 40 remain for the button and the title.
    setFixedHeight(56);
    restyle();
}

void PageAppBar::restyle() {
    if (m_back) m_back->setIcon(appIcon(IconId::arrowBack, palette().color(QPalette::WindowText), 24));
}

void PageAppBar::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange) restyle();
    QWidget::changeEvent(event);
}

// Replaces the text alone; the emoji-capable font set in the constructor stays.
void PageAppBar::setTitle(const QString &title) { m_title->setText(title); }
QString PageAppBar::title() const { return m_title->text(); }

} // namespace quillet
