/*
 * Lays out the error page as a bold, enlarged header above a message that fills the remaining
 * height.
 */
#include "NotFoundPage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace quillet {

NotFoundPage::NotFoundPage(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);

    auto *header = new QLabel(QCoreApplication::translate("NotFoundPage", "Not Found"), this);
    header->setTextFormat(Qt::PlainText);
    header->setObjectName(QStringLiteral("notFoundHeader"));
    QFont headerFont = header->font();
    // A font sized in pixels reports a point size of -1; scaling that would set an invalid size,
    // so such a header only turns bold.
    if (headerFont.pointSizeF() > 0) headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    headerFont.setBold(true);
    header->setFont(headerFont);
    layout->addWidget(header);

    auto *message = new QLabel(QCoreApplication::translate("NotFoundPage", "Not Found"), this);
    message->setTextFormat(Qt::PlainText);
    message->setObjectName(QStringLiteral("notFoundMessage"));
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message, 1);
}

} // namespace quillet
