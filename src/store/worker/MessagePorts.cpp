#include "store/worker/MessagePorts.h"

#include <QMutex>
#include <QMutexLocker>

namespace quillet {

namespace detail {

// The only thing the two ends of a port share. `receiver` is reset, under the lock, before
// the receiving end goes away, so a post never reaches a deleted object.
struct PortChannel {
    explicit PortChannel(QString portName) : name(std::move(portName)) {}

    const QString name;
    QMutex mutex;
    ReceivePort *receiver = nullptr;
};

} // namespace detail

bool SendPort::post(const QVariant &message) const {
    if (!m_channel) return false;
    QMutexLocker lock(&m_channel->mutex);
    ReceivePort *receiver = m_channel->receiver;
    if (!receiver) return false;
    // The queued call belongs to the receiver: Qt drops it if the receiver is deleted first.
    return QMetaObject::invokeMethod(
        receiver, [receiver, message] { receiver->deliver(message); }, Qt::QueuedConnection);
}

QString SendPort::name() const { return m_channel ? m_channel->name : QString(); }

ReceivePort::ReceivePort(QString name, Handler handler, QObject *parent)
    : QObject(parent), m_channel(std::make_shared<detail::PortChannel>(std::move(name))),
      m_handler(std::move(handler)) {
    m_channel->receiver = this;
}

ReceivePort::~ReceivePort() { close(); }

QString ReceivePort::name() const { return m_channel->name; }

void ReceivePort::close() {
    if (m_closed) return;
    m_closed = true;
    QMutexLocker lock(&m_channel->mutex);
    m_channel->receiver = nullptr;
}

void ReceivePort::deliver(const QVariant &message) {
    if (m_closed || !m_handler) return;
    m_handler(message);
}

} // namespace quillet
