#pragma once

#include <QString>
#include <QUrl>

namespace quillet {

// What the item actions hand to the desktop: a URL to open with its handler, or a file to
// show in the file manager. Never a command line.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // False when no program took the URL.
    virtual bool openUrl(const QUrl &url) = 0;
    // Shows the file selected in the file manager; false when that failed.
    virtual bool showInFileManager(const QString &path) = 0;
};

// The desktop's own handlers: QDesktopServices, and the file managers' D-Bus interface
// (org.freedesktop.FileManager1) with the file's folder as the fallback.
class SystemDesktopOpener : public DesktopOpener {
public:
    bool openUrl(const QUrl &url) override;
    bool showInFileManager(const QString &path) override;
};

// Runs `use` with `opener`, or with the desktop's own when it is null.
template <class Use> void withOpener(DesktopOpener *opener, Use use) {
    if (opener) {
        use(*opener);
        return;
    }
    SystemDesktopOpener system;
    use(system);
}

} // namespace quillet
