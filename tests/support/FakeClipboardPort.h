#pragma once

// A clipboard of the tests' own: items with formats and values, a change signal the test
// fires, and writes recorded. Used where the real X11 clipboard adds nothing to what a test
// shows (format choice, time-outs, failures), and by the benchmarks.

#include "clipboard/ClipboardPort.h"
#include "model/Errors.h"

#include <QMap>

#include <functional>

namespace quillet::testsupport {

struct FakeClipboardItem {
    QMap<ClipboardFormat, QString> texts; // plainText, html
    QMap<ClipboardFormat, NamedUri> uris; // uri, fileUri
    QMap<ClipboardFormat, ClipboardFile> files;
    QList<ClipboardFormat> order; // the formats offered, in order
    // Throws instead of answering for these formats.
    QList<ClipboardFormat> failing;
    // Image reads with virtual files time out (the owner does not answer in time).
    bool virtualFilesTimeOut = false;

    FakeClipboardItem &text(ClipboardFormat f, QString t) {
        texts[f] = std::move(t);
        order << f;
        return *this;
    }
    FakeClipboardItem &uri(ClipboardFormat f, QUrl u, Opt<QString> name = {}) {
        uris[f] = NamedUri{std::move(u), std::move(name)};
        order << f;
        return *this;
    }
    FakeClipboardItem &file(ClipboardFormat f, QByteArray bytes, Opt<QString> name = {}) {
        files[f] = ClipboardFile{std::move(name), std::move(bytes)};
        order << f;
        return *this;
    }
    // Offered but without a value.
    FakeClipboardItem &empty(ClipboardFormat f) {
        order << f;
        return *this;
    }
};

class FakeClipboardReader : public ClipboardReader {
public:
    explicit FakeClipboardReader(QList<FakeClipboardItem> items, QList<std::chrono::milliseconds> *timeouts)
        : m_items(std::move(items)), m_timeouts(timeouts) {}
    int itemCount() const override { return int(m_items.size()); }
    QList<ClipboardFormat> formatsOf(int item) const override { return m_items[item].order; }
    QCoro::Task<Opt<QString>> readText(int item, ClipboardFormat f) override {
        failIfAsked(item, f);
        if (!m_items[item].texts.contains(f)) co_return std::nullopt;
        co_return m_items[item].texts[f];
    }
    QCoro::Task<Opt<NamedUri>> readUri(int item, ClipboardFormat f) override {
        failIfAsked(item, f);
        if (!m_items[item].uris.contains(f)) co_return std::nullopt;
        co_return m_items[item].uris[f];
    }
    QCoro::Task<Opt<ClipboardFile>> readFile(int item, ClipboardFormat f, bool allowVirtual,
                                             std::chrono::milliseconds timeout) override {
        if (m_timeouts) m_timeouts->append(timeout);
        failIfAsked(item, f);
        if (allowVirtual && m_items[item].virtualFilesTimeOut) throw TimeoutError(QStringLiteral("no answer in time"));
        if (!m_items[item].files.contains(f)) co_return std::nullopt;
        co_return m_items[item].files[f];
    }

private:
    void failIfAsked(int item, ClipboardFormat f) const {
        if (m_items[item].failing.contains(f)) throw Error(QStringLiteral("the owner refused ") + formatName(f));
    }
    QList<FakeClipboardItem> m_items;
    QList<std::chrono::milliseconds> *m_timeouts;
};

class FakeClipboardPort : public ClipboardPort {
public:
    QList<FakeClipboardItem> items;
    bool available = true;
    bool failWrites = false;
    bool notifying = false;
    QList<QList<ClipboardWriterItem>> writes;
    QList<std::chrono::milliseconds> fileReadTimeouts;
    int readersOpened = 0;

    // Puts new contents on the clipboard and notifies, as another program's copy would.
    void copy(QList<FakeClipboardItem> newItems) {
        items = std::move(newItems);
        emit changed();
    }

    QCoro::Task<void> startNotifier() override {
        notifying = true;
        co_return;
    }
    QCoro::Task<void> stopNotifier() override {
        notifying = false;
        co_return;
    }
    QCoro::Task<std::shared_ptr<ClipboardReader>> openReader() override {
        ++readersOpened;
        if (!available) co_return std::shared_ptr<ClipboardReader>();
        co_return std::make_shared<FakeClipboardReader>(items, &fileReadTimeouts);
    }
    QCoro::Task<void> write(QList<ClipboardWriterItem> written) override {
        if (failWrites) throw Error(QStringLiteral("the clipboard refused the write"));
        writes << written;
        emit changed(); // our own write changes the clipboard too
        co_return;
    }
};

} // namespace quillet::testsupport
