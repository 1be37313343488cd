#pragma once

#include "desktop/AddressOpener.h"

#include <chrono>

namespace quillet {

// The XDG opener, xdg-open. Where no desktop environment answers for it, xdg-open runs the
// chosen program itself and only returns when that program ends, so an opener still running
// after `settle` counts as taken; one that ended by then answers with its exit status.
class XdgUrlOpener : public AddressOpener {
public:
    explicit XdgUrlOpener(std::chrono::milliseconds settle = std::chrono::seconds(3));
    QCoro::Task<bool> open(QUrl url) override;

private:
    std::chrono::milliseconds m_settle;
};

} // namespace quillet
