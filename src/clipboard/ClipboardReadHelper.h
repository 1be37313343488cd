#pragma once

#include "ClipboardPort.h"

namespace quillet {

// Which part of a reader a conversion reads: the whole clipboard (the first item that can
// provide the format) or one item (a dropped object).
struct ReaderScope {
    std::shared_ptr<ClipboardReader> reader;
    Opt<int> item; // none: the whole clipboard
    // Images and files larger than this (in bytes) are not stored: the content answered has
    // their size and no file. None: no limit (what the user adds on purpose).
    Opt<qint64> fileSizeLimit = std::nullopt;

    // The item to ask for `format`, or none when no item in scope provides it.
    Opt<int> itemFor(ClipboardFormat format) const;
};

// Turns the reader's asynchronous answers into awaitable results.
class ClipboardReadHelper {
public:
    static QCoro::Task<Opt<QString>> readText(ReaderScope scope, ClipboardFormat format);
    static QCoro::Task<Opt<NamedUri>> readUri(ReaderScope scope, ClipboardFormat format);
    // (base name without extension, bytes), each optional.
    struct File {
        Opt<QString> baseName;
        Opt<QByteArray> bytes;
    };
    static QCoro::Task<File> readFile(ReaderScope scope, ClipboardFormat format, bool allowVirtualFiles,
                                      std::chrono::milliseconds timeout);
};

} // namespace quillet
