#include "ClipboardMonitorService.h"

#include "ClipboardLog.h"
#include "ContentConverter.h"
#include "ContentFileStore.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <vector>

namespace quillet {

ClipboardMonitorService::ClipboardMonitorService(std::shared_ptr<ClipboardPort> port, QObject *parent)
    : QObject(parent), m_port(std::move(port)) {
    connect(m_port.get(), &ClipboardPort::changed, this, &ClipboardMonitorService::onPortChanged);
}

QCoro::Task<void> ClipboardMonitorService::start(std::function<void()> onChange) {
    if (m_isWatching) co_return;
    m_isWatching = true;
    m_onChange = std::move(onChange);
    co_await m_port->startNotifier();
}

QCoro::Task<void> ClipboardMonitorService::stop() {
    if (!m_isWatching) co_return;
    m_isWatching = false;
    m_onChange = nullptr;
    co_await m_port->stopNotifier();
    m_subscribers.clear();
}

int ClipboardMonitorService::subscribe(Subscriber subscriber) {
    const int handle = ++m_nextHandle;
    m_subscribers.emplace(handle, std::move(subscriber));
    return handle;
}

void ClipboardMonitorService::publish(const CapturedContents &contents) {
    const auto subscribers = m_subscribers;
    for (const auto &[handle, subscriber] : subscribers)
        if (m_subscribers.count(handle)) subscriber(contents);
}

void ClipboardMonitorService::onPortChanged() {
    // A copy this program made, through write() or the toolkit (a text field's own copy), is
    // never recorded as a new item.
    if (!m_isWatching || m_ignoreChanges || m_port->holdsOwnCopy()) return;
    if (m_onChange) {
        m_onChange();
        return;
    }
    QPointer<ClipboardMonitorService> self(this);
    [](QPointer<ClipboardMonitorService> self) -> QCoro::Task<void> {
        try {
            if (self) co_await self->read(false);
        } catch (const std::exception &e) {
            qCWarning(clipboardLog) << "Reading the clipboard failed:" << e.what();
        }
    }(self);
}

QCoro::Task<Opt<CapturedContents>> ClipboardMonitorService::read(bool returnResult) {
    QPointer<ClipboardMonitorService> self(this);
    const quint64 writesBefore = m_writesStarted;
    qCInfo(clipboardLog) << "Reading clipboard";
    if (m_readDelay.count() > 0) {
        QTimer delay;
        delay.setSingleShot(true);
        delay.start(m_readDelay);
        co_await delay;
        if (!self) co_return std::nullopt;
    }
    // A change noticed just before one of our own writes would read our own content after the
    // wait: a read the change asked for is dropped when a write of ours started meanwhile.
    if (!returnResult && (m_ignoreChanges || m_writesStarted != writesBefore || m_port->holdsOwnCopy()))
        co_return std::nullopt;
    // Which copy this read reads. Notifications of a burst come faster than the wait, and
    // several reads then find the same copy: only the first one stores it.
    Opt<quint64> change;
    if (!returnResult) {
        change = co_await changeNow();
        if (!self) co_return std::nullopt;
        if (change && wasStored(*change)) {
            qCDebug(clipboardLog) << "This copy is stored already";
            co_return std::nullopt;
        }
    }
    const std::shared_ptr<ClipboardReader> reader = co_await m_port->openReader();
    if (!self) co_return std::nullopt;
    if (!reader) {
        qCCritical(clipboardLog) << "Clipboard is not available!";
        co_return std::nullopt;
    }
    if (reader->itemCount() == 0) {
        qCWarning(clipboardLog) << "No item in clipboard";
        co_return std::nullopt;
    }
    QList<ClipboardFormat> chosen;
    int index = -1;
    for (int item = 0; item < reader->itemCount(); ++item) {
        const auto [format, newIndex] = choosePreferredFormat(reader->formatsOf(item), index);
        if (format && !chosen.contains(*format)) chosen << *format;
        index = newIndex;
    }
    Opt<qint64> sizeLimit;
    if (!returnResult && m_automaticSizeLimit) sizeLimit = m_automaticSizeLimit();
    CapturedContents contents = co_await convertChosenFormats(reader, chosen, sizeLimit);
    if (!self) co_return std::nullopt;
    if (returnResult) co_return contents;
    if (change) {
        // A copy that replaced this one while it was read may have mixed into what was read;
        // the newer copy's own read stores it instead.
        const Opt<quint64> after = co_await changeNow();
        if (!self) co_return std::nullopt;
        if (after != change || wasStored(*change)) {
            qCDebug(clipboardLog) << "The clipboard changed while it was read; the newer copy is read again";
            for (const Opt<ClipContent> &c : contents)
                if (c) contentfiles::deleteContentFile(*c);
            co_return std::nullopt;
        }
        rememberStored(*change);
    }
    publish(contents);
    co_return std::nullopt;
}

QCoro::Task<Opt<quint64>> ClipboardMonitorService::changeNow() {
    try {
        co_return co_await m_port->currentChange();
    } catch (const std::exception &e) {
        // Without an answer the read goes on as if the platform could not tell.
        qCWarning(clipboardLog) << "Cannot tell which copy the clipboard holds:" << e.what();
        co_return std::nullopt;
    }
}

bool ClipboardMonitorService::wasStored(quint64 change) const {
    return std::find(m_storedChanges.begin(), m_storedChanges.end(), change) != m_storedChanges.end();
}

void ClipboardMonitorService::rememberStored(quint64 change) {
    m_storedChanges.push_back(change);
    // Changes only move forward; a short memory is enough for reads that overlap.
    while (m_storedChanges.size() > 64) m_storedChanges.pop_front();
}

namespace {

// Runs every conversion at once. A failure of one fails the whole list once all have ended,
// and the files the others stored are removed again, so no file is left without an item.
QCoro::Task<CapturedContents> convertAll(QList<std::pair<ReaderScope, ClipboardFormat>> jobs) {
    std::vector<QCoro::Task<Opt<ClipContent>>> running;
    running.reserve(std::size_t(jobs.size()));
    for (const auto &[scope, format] : jobs) running.push_back(conversion::convertFormat(scope, format));
    CapturedContents contents;
    std::exception_ptr failure;
    for (auto &task : running) {
        try {
            contents << co_await task;
        } catch (...) {
            if (!failure) failure = std::current_exception();
            contents << std::nullopt;
        }
    }
    if (failure) {
        for (const Opt<ClipContent> &c : contents)
            if (c) contentfiles::deleteContentFile(*c);
        std::rethrow_exception(failure);
    }
    co_return contents;
}

} // namespace

QCoro::Task<CapturedContents> ClipboardMonitorService::convertChosenFormats(std::shared_ptr<ClipboardReader> reader,
                                                                            QList<ClipboardFormat> formats,
                                                                            Opt<qint64> sizeLimit) {
    // Each chosen format is converted once, from the first item that offers it.
    QList<std::pair<ReaderScope, ClipboardFormat>> jobs;
    for (ClipboardFormat f : formats) jobs.append({ReaderScope{reader, std::nullopt, sizeLimit}, f});
    co_return co_await convertAll(std::move(jobs));
}

QCoro::Task<CapturedContents>
ClipboardMonitorService::convertDropItems(QList<std::pair<std::shared_ptr<ClipboardReader>, ClipboardFormat>> items) {
    QList<std::pair<ReaderScope, ClipboardFormat>> jobs;
    for (const auto &[reader, format] : items) jobs.append({ReaderScope{reader, 0}, format});
    co_return co_await convertAll(std::move(jobs));
}

QCoro::Task<void> ClipboardMonitorService::write(QList<ClipboardWriterItem> items) {
    m_ignoreChanges = true;
    ++m_writesInFlight;
    ++m_writesStarted;
    QPointer<ClipboardMonitorService> self(this);
    // Back to listening 100 ms after this write, unless another write started meanwhile.
    auto release = [self] {
        QTimer::singleShot(100, self, [self] {
            if (self && --self->m_writesInFlight == 0) self->m_ignoreChanges = false;
        });
    };
    try {
        co_await m_port->write(std::move(items));
    } catch (...) {
        release();
        throw;
    }
    release();
}

} // namespace quillet
