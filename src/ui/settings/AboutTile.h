#pragma once

#include "desktop/PackageInfo.h"

#include <QWidget>

class QLabel;

namespace quillet {

// The version the about row shows: the package's version, "+" and its build number.
QString aboutVersionText(const PackageInfo &package);

// The about row: an information icon, "Quillet Clipboard", the version and the app's icon.
// A tap opens the about dialog with the same and the licences of what the program ships with.
class AboutTile : public QWidget {
    Q_OBJECT
public:
    explicit AboutTile(PackageInfo package, QWidget *parent = nullptr);

    QLabel *nameLabel() const { return m_name; }
    QLabel *versionLabel() const { return m_version; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void openAboutDialog();

    PackageInfo m_package;
    QLabel *m_name;
    QLabel *m_version;
};

} // namespace quillet
