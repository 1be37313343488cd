#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace quillet {

// A library or font the program ships with, and the licence it comes under.
struct ShippedPart {
    QString name;
    QString licence;
};

// Every library the program links and the font it shows, in the order the dialog lists them.
QList<ShippedPart> shippedParts();

// The text of the licences dialog: each part with its licence, then the font's own licence
// text (`<fontsFolder>/OFL.txt`, which has to travel with the font) when the font is there.
QString licencesText(const QString &fontsFolder);

// Opens the licences dialog over `parent`: the text above as plain text, a button for the
// toolkit's own notice, and "Close". It deletes itself when closed.
void openLicencesDialog(QWidget *parent, const QString &fontsFolder);

} // namespace quillet
