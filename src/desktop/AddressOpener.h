#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

namespace quillet {

// Hands addresses to the program the desktop keeps for their scheme: the browser for web
// pages, the mail program for mailto:, the phone program for tel:, the file's application
// for file:. Never a command line: the address is passed as one argument and no shell reads it.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // True once a program took `url`; false for an address without a scheme or not well formed
    // (refused without asking the desktop), when the desktop has no opener, and when the opener
    // answered that no application handles the address. Never throws.
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};

} // namespace quillet
