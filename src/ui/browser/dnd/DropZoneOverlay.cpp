/*
 * Builds a translucent cover in one of two forms, chosen once by the constructor's flag: a spinner
 * alone, or an icon with a text under it. Equal stretches above and below keep the content in the
 * middle of the height. paintEvent() fills the background, and the child widgets draw themselves
 * on top of it.
 */
#include "DropZoneOverlay.h"

#include "base/icons/AppIcon.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ProgressSpinner.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillet {

namespace {

// An arrow up out of a tray, in the colour that goes on the secondary container.
class UploadIcon : public QWidget {
public:
    explicit UploadIcon(QWidget *parent) : QWidget(parent) { setFixedSize(95, 95); }

protected:
    void paintEvent(QPaintEvent *) override {
        // The colour is looked up on each paint, so a repaint after a change of theme uses the new
        // one.
        QPainter painter(this);
        paintAppIcon(painter, IconId::upload, QRectF(rect()), schemeColor(SchemeRole::onSecondaryContainer, palette()));
    }
};

} // namespace

QString DropZoneOverlay::dropText() {
    // The context is written out without the namespace, which tr() of this class would put in
    // front.
    return QCoreApplication::translate("DropZoneOverlay", "Drop your files, images or text here");
}

DropZoneOverlay::DropZoneOverlay(bool processing, QWidget *parent) : QWidget(parent), m_processing(processing) {
    setObjectName(QStringLiteral("DropZoneOverlay"));
    // The drag's events go to the zone underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addStretch(1);
    // The members of the form not built stay null, so textLabel() is null while processing and
    // spinner() is null otherwise.
    if (processing) {
        m_spinner = new ProgressSpinner(48, 4.0, this);
        layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    } else {
        m_icon = new UploadIcon(this);
        layout->addWidget(m_icon, 0, Qt::AlignCenter);
        layout->addSpacing(16);
        m_text = plainLabel(dropText(), this);
        m_text->setAlignment(Qt::AlignCenter);
        m_text->setWordWrap(true);
        m_text->setFont(textstyle::titleMedium(font()));
        QPalette p = m_text->palette();
        p.setColor(QPalette::WindowText, schemeColor(SchemeRole::onSecondaryContainer, p));
        m_text->setPalette(p);
        layout->addWidget(m_text);
    }
    layout->addStretch(1);
}

void DropZoneOverlay::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QColor fill = schemeColor(SchemeRole::secondaryContainer, palette());
    // Leaves 15 % of the page showing through.
    fill.setAlphaF(0.85);
    painter.fillRect(rect(), fill);
}

} // namespace quillet
