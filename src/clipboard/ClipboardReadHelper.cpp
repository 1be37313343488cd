/*
 * Finds the clipboard item that a scope and a format point to, and asks the reader for its value.
 * The three read methods share one path: itemFor() picks the item, and without one the answer is
 * empty and the reader is not asked. Whatever the reader throws passes on to the caller.
 */
#include "ClipboardReadHelper.h"

#include "model/text/TextUtil.h"

namespace quillet {

Opt<int> ReaderScope::itemFor(ClipboardFormat format) const {
    if (!reader) return std::nullopt;
    // A scope bound to one item does not fall over to a neighbour: with item 2 set, a format
    // offered only by item 0 gives none.
    if (item) return reader->formatsOf(*item).contains(format) ? item : std::nullopt;
    for (int i = 0; i < reader->itemCount(); ++i)
        if (reader->formatsOf(i).contains(format)) return i;
    return std::nullopt;
}

QCoro::Task<Opt<QString>> ClipboardReadHelper::readText(ReaderScope scope, ClipboardFormat format) {
    const Opt<int> item = scope.itemFor(format);
    if (!item) co_return std::nullopt;
    co_return co_await scope.reader->readText(*item, format);
}

QCoro::Task<Opt<NamedUri>> ClipboardReadHelper::readUri(ReaderScope scope, ClipboardFormat format) {
    const Opt<int> item = scope.itemFor(format);
    if (!item) co_return std::nullopt;
    co_return co_await scope.reader->readUri(*item, format);
}

QCoro::Task<ClipboardReadHelper::File> ClipboardReadHelper::readFile(ReaderScope scope, ClipboardFormat format,
                                                                     bool allowVirtualFiles,
                                                                     std::chrono::milliseconds timeout) {
    // Both fields start as none, so a declined file shows as missing bytes.
    File out;
    const Opt<int> item = scope.itemFor(format);
    if (!item) co_return out;
    const Opt<ClipboardFile> file = co_await scope.reader->readFile(*item, format, allowVirtualFiles, timeout);
    if (!file) co_return out;
    // The base name without its extension; the empty text when the source gave no name.
    QString base = pathBaseName(file->name.value_or(QString()));
    const QString ext = pathExtension(base);
    if (!ext.isEmpty()) base.chop(ext.size());
    out.baseName = base;
    out.bytes = file->bytes;
    co_return out;
}

} // namespace quillet
