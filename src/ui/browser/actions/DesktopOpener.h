#pragma once

#include "desktop/AddressOpener.h"

#include <QString>

#include <memory>

namespace quillet {

// What the item actions hand to the desktop: an address to open with its handler (open, of
// AddressOpener), or a file to show in the file manager. Never a command line.
class DesktopOpener : public AddressOpener {
public:
    // Shows the file selected in the file manager; false when that failed.
    virtual bool showInFileManager(const QString &path) = 0;
};

// The desktop's own handlers: the XDG opener for every address, and the file managers' D-Bus
// interface (org.freedesktop.FileManager1) with the file's folder as the fallback.
class SystemDesktopOpener : public DesktopOpener {
public:
    SystemDesktopOpener();
    ~SystemDesktopOpener() override;
    QCoro::Task<bool> open(QUrl url) override;
    bool showInFileManager(const QString &path) override;

private:
    std::unique_ptr<AddressOpener> m_urls;
};

// `opener`, or the desktop's own when it is null.
std::shared_ptr<DesktopOpener> desktopOpener(std::shared_ptr<DesktopOpener> opener);

} // namespace quillet
