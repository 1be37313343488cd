/*
 * Gathers the parts the program ships with into one plain text and shows it in a dialog.
 * shippedParts() feeds licencesText(), which adds the font's licence from disk, and
 * openLicencesDialog() puts the result into a read-only editor. The text is built once per
 * opening, so a later language change leaves an open dialog as it is.
 */
#include "Licences.h"

#include "ui/common/FocusReturn.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

QList<ShippedPart> shippedParts() {
    // qVersion() reports the Qt library loaded at run time, which with shared libraries can differ
    // from the one compiled against.
    return {
        {QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())),
         QStringLiteral("GNU Lesser General Public License v3")},
        {QStringLiteral("QCoro"), QStringLiteral("MIT License")},
        {QStringLiteral("SQLite"), QStringLiteral("Public domain")},
        {QStringLiteral("OpenSSL"), QStringLiteral("Apache License 2.0")},
        {QStringLiteral("libxcb, xcb-util-keysyms, xcb-util-wm"), QStringLiteral("MIT/X11 License")},
        {QStringLiteral("Poppins font"), QStringLiteral("SIL Open Font License 1.1")},
    };
}

QString licencesText(const QString &fontsFolder) {
    QString text = QCoreApplication::translate("Licences", "Quillet Clipboard ships with:") + u'\n';
    for (const ShippedPart &part : shippedParts()) text += QStringLiteral("\n• %1: %2").arg(part.name, part.licence);
    QFile font(QDir(fontsFolder).filePath(QStringLiteral("OFL.txt")));
    // The heading is added together with the file's text, so a font file that cannot be opened
    // leaves neither behind.
    if (font.open(QIODevice::ReadOnly)) {
        text += QStringLiteral("\n\n") + QCoreApplication::translate("Licences", "The licence of the Poppins font:") +
                QStringLiteral("\n\n") + QString::fromUtf8(font.readAll()).trimmed();
    }
    return text;
}

void openLicencesDialog(QWidget *parent, const QString &fontsFolder) {
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("LicencesDialog"));
    // open() below returns at once and no pointer is kept, so the dialog has to free itself.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QCoreApplication::translate("Settings", "View Licenses"));
    auto *layout = new QVBoxLayout(dialog);
    auto *text = new QPlainTextEdit(licencesText(fontsFolder));
    text->setObjectName(QStringLiteral("licencesText"));
    text->setReadOnly(true);
    text->setMinimumSize(520, 360);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // A button with the help role neither accepts nor rejects the box, so the dialog stays open
    // behind the notice.
    QPushButton *qt =
        buttons->addButton(QCoreApplication::translate("Licences", "About Qt"), QDialogButtonBox::HelpRole);
    qt->setObjectName(QStringLiteral("aboutQt"));
    QObject::connect(qt, &QPushButton::clicked, dialog, [] { QApplication::aboutQt(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    returnFocusWhenClosed(dialog);
    dialog->open();
}

} // namespace quillet
