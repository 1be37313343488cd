#pragma once

#include "ClipboardPort.h"
#include "model/ClipContent.h"

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <map>

namespace quillet {

using CapturedContents = QList<Opt<ClipContent>>;

// The one place that learns the user copied something: listens to the clipboard's change
// notifications, reads the clipboard shortly after each, picks one format per clipboard item
// and publishes the converted contents. It also performs the program's own writes, during
// which (and for 100 ms after) change notifications are ignored. A copy the program made
// itself, by a write or by the toolkit (a text field's Ctrl+C), is never read as a new copy.
class ClipboardMonitorService : public QObject {
    Q_OBJECT
public:
    using Subscriber = std::function<void(const CapturedContents &)>;

    explicit ClipboardMonitorService(std::shared_ptr<ClipboardPort> port, QObject *parent = nullptr);

    // Idempotent. `onChange` runs for every change notification not ignored; without it the
    // monitor reads at once. The stream of contents exists before the first await.
    QCoro::Task<void> start(std::function<void()> onChange = {});
    QCoro::Task<void> stop();
    bool isWatching() const { return m_isWatching; }

    // Subscribes to the contents published while watching; the subscription ends at stop.
    int subscribe(Subscriber subscriber);
    void unsubscribe(int handle) { m_subscribers.erase(handle); }

    // Reads the clipboard after the read delay. With `returnResult` the list is answered,
    // otherwise published (and none answered). Throws when a conversion failed.
    // Where the port tells one copy from the next, a published read stores each copy at
    // most once: nothing when its copy was published already, and nothing when the copy was
    // replaced while it was read (the newer copy's read publishes that one). The same
    // contents copied twice are two copies.
    QCoro::Task<Opt<CapturedContents>> read(bool returnResult = false);

    // Converts (item reader, chosen format) pairs of a drop, each with its own reader.
    QCoro::Task<CapturedContents>
    convertDropItems(QList<std::pair<std::shared_ptr<ClipboardReader>, ClipboardFormat>> items);

    // The program's own clipboard write; notifications are ignored until 100 ms after it,
    // also when it failed (the error is passed on).
    QCoro::Task<void> write(QList<ClipboardWriterItem> items);

    bool ignoresChanges() const { return m_ignoreChanges; }
    // The wait between a change and the read (the copying program may still be filling the
    // clipboard). Benchmarks set it to zero.
    void setReadDelay(std::chrono::milliseconds delay) { m_readDelay = delay; }
    ClipboardPort &port() { return *m_port; }
    // The size (in bytes) over which an image or file of a read that is not answered (a
    // copy noticed by the monitor) is neither written nor copied into the program's folders.
    // Read at each read; no limit until it is set.
    void setAutomaticSizeLimit(std::function<qint64()> limit) { m_automaticSizeLimit = std::move(limit); }

private:
    void onPortChanged();
    QCoro::Task<CapturedContents> convertChosenFormats(std::shared_ptr<ClipboardReader> reader,
                                                       QList<ClipboardFormat> formats, Opt<qint64> sizeLimit);
    void publish(const CapturedContents &contents);
    QCoro::Task<Opt<quint64>> changeNow();
    bool wasStored(quint64 change) const;
    void rememberStored(quint64 change);

    std::shared_ptr<ClipboardPort> m_port;
    bool m_ignoreChanges = false;
    int m_writesInFlight = 0;
    quint64 m_writesStarted = 0; // every write of ours, to tell reads that began before one
    bool m_isWatching = false;
    std::function<void()> m_onChange;
    std::function<qint64()> m_automaticSizeLimit;
    std::map<int, Subscriber> m_subscribers;
    int m_nextHandle = 0;
    std::chrono::milliseconds m_readDelay{100};
    std::deque<quint64> m_storedChanges; // the latest copies published, oldest first
};

} // namespace quillet
