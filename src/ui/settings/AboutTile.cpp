/*
 * Draws the about row of the settings and opens the about dialog from it. The row is built once
 * from a package description that the tile keeps, and a left click released inside the row builds
 * a fresh message box with the same name, version text and picture. A button in that box opens the
 * licences on top of it.
 */
#include "AboutTile.h"

#include "Licences.h"
#include "base/i18n/AppFonts.h"
#include "ui/common/FocusReturn.h"
#include "ui/common/PaintedIcon.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/TextStyles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

namespace {
const QString kAppName = QStringLiteral("Quillet Clipboard");
QPixmap appIconPicture() {
    return QPixmap(QStringLiteral(":/assets/images/icons/icon.png")).scaledToWidth(60, Qt::SmoothTransformation);
}
} // namespace

// Version "1.4.0" with build number "27" gives "1.4.0+27"; the plus is written even when the build
// number is empty.
QString aboutVersionText(const PackageInfo &package) { return package.version + u'+' + package.buildNumber; }

AboutTile::AboutTile(PackageInfo package, QWidget *parent) : QWidget(parent), m_package(std::move(package)) {
    setObjectName(QStringLiteral("AboutTile"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 4, 24, 4);
    row->setSpacing(16);
    row->addWidget(new PaintedIcon(IconId::info, 24));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_name = plainLabel(kAppName);
    m_name->setFont(textstyle::bodyLarge(font()));
    texts->addWidget(m_name);
    m_version = plainLabel(aboutVersionText(m_package));
    m_version->setObjectName(QStringLiteral("aboutVersion"));
    m_version->setFont(textstyle::bodyMedium(font()));
    m_version->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(m_version);
    row->addLayout(texts, 1);
    auto *icon = new QLabel;
    icon->setPixmap(appIconPicture());
    row->addWidget(icon);
}

void AboutTile::mouseReleaseEvent(QMouseEvent *event) {
    // Dragging off the row before letting go opens nothing: the position is in the row's own
    // coordinates, as rect() is.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openAboutDialog();
    QWidget::mouseReleaseEvent(event);
}

void AboutTile::openAboutDialog() {
    auto *box = new QMessageBox(window());
    // The box is shown without blocking, so it has to delete itself once closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(kAppName);
    box->setTextFormat(Qt::PlainText);
    box->setText(kAppName + u'\n' + aboutVersionText(m_package));
    box->setIconPixmap(appIconPicture());
    QPushButton *licences =
        box->addButton(QCoreApplication::translate("Settings", "View Licenses"), QMessageBox::HelpRole);
    box->addButton(QMessageBox::Close);
    licences->setObjectName(QStringLiteral("viewLicences"));
    // The licences open over the box, which stays until it is closed.
    disconnect(licences, &QAbstractButton::clicked, nullptr, nullptr);
    // The box is also the connection's context, so the connection ends with it and the captured
    // pointer is not used after its deletion.
    connect(licences, &QAbstractButton::clicked, box, [box] { openLicencesDialog(box, appFontsFolder()); });
    returnFocusWhenClosed(box);
    box->open();
}

} // namespace quillet
