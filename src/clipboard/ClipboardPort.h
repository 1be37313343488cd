#pragma once

#include "ClipboardFormat.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace quillet {

// A URI with the name the source gave it, if any, and the text it was read from (empty when
// the source gave a URI, not a text): a URI that is kept as a text keeps that text.
struct NamedUri {
    QUrl uri;
    Opt<QString> name;
    QString text = {};
};

// A file offered on the clipboard: its bytes and the name the source gave it, if any.
struct ClipboardFile {
    Opt<QString> name;
    QByteArray bytes;
};

// The contents of the clipboard at one moment: a list of items, each offering some formats.
// Reads are asynchronous and may throw (the owner refused, went away or timed out).
class ClipboardReader {
public:
    virtual ~ClipboardReader() = default;
    virtual int itemCount() const = 0;
    // The supported formats the item can provide, in the order the source offers them.
    virtual QList<ClipboardFormat> formatsOf(int item) const = 0;
    // plainText and html give a QString, uri a NamedUri, fileUri a QUrl; none when the item
    // has no such value.
    virtual QCoro::Task<Opt<QString>> readText(int item, ClipboardFormat format) = 0;
    virtual QCoro::Task<Opt<NamedUri>> readUri(int item, ClipboardFormat format) = 0;
    // The file of a file format; none when the item declines. Virtual files are produced by
    // the source on request; `allowVirtual` false asks only for files that already exist.
    virtual QCoro::Task<Opt<ClipboardFile>> readFile(int item, ClipboardFormat format, bool allowVirtual,
                                                     std::chrono::milliseconds timeout) = 0;
    // The toolkit's own idea of the clipboard's text: the fallback when reading the text
    // format failed. None where there is no such second road.
    virtual QCoro::Task<Opt<QString>> toolkitText() { co_return std::nullopt; }
};

// One item to put on the clipboard: a value per MIME type (text, URI list, image bytes).
// Values in `lazyData` are produced only when a receiving program asks for their type.
struct ClipboardWriterItem {
    QList<std::pair<QString, QByteArray>> data;
    QList<std::pair<QString, std::function<QByteArray()>>> lazyData = {};
};

// The system clipboard as the engine sees it: a change notifier, a reader and a writer.
class ClipboardPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Begins and ends change notifications.
    virtual QCoro::Task<void> startNotifier() = 0;
    virtual QCoro::Task<void> stopNotifier() = 0;
    // A reader of the current contents, or null when there is no clipboard.
    virtual QCoro::Task<std::shared_ptr<ClipboardReader>> openReader() = 0;
    // Puts the items on the clipboard; throws when the platform refuses.
    virtual QCoro::Task<void> write(QList<ClipboardWriterItem> items) = 0;
    // Which change of the clipboard is current: equal answers mean the same copy, a new copy
    // gives a new answer even of the same contents. None where the platform cannot tell.
    // Throws when the platform does not answer.
    virtual QCoro::Task<Opt<quint64>> currentChange() { co_return std::nullopt; }
    // True while the clipboard holds a copy this program made, by its own write or by the
    // toolkit (a text field's Ctrl+C). False where the platform cannot tell.
    virtual bool holdsOwnCopy() const { return false; }

signals:
    // The clipboard's contents changed (by any program, this one included).
    void changed();
};

} // namespace quillet
