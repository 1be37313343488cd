#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace quillet {

class ReceivePort;

namespace detail {
struct PortChannel;
}

// The sending end of a port. A small value: it may be copied to any thread and travel inside
// messages. Posting copies the message into the event queue of the thread the receiving end
// lives in; messages posted from one thread arrive in the order they were posted.
class SendPort {
public:
    // A port that leads nowhere: posting to it fails.
    SendPort() = default;

    // Returns false when the receiving end is closed or gone, or for a port that leads nowhere.
    bool post(const QVariant &message) const;

    bool isValid() const { return m_channel != nullptr; }
    QString name() const;

    friend bool operator==(const SendPort &a, const SendPort &b) { return a.m_channel == b.m_channel; }

private:
    friend class ReceivePort;
    explicit SendPort(std::shared_ptr<detail::PortChannel> channel) : m_channel(std::move(channel)) {}

    std::shared_ptr<detail::PortChannel> m_channel;
};

// The receiving end of a port. It lives in the thread that created it and hands each message,
// in arrival order, to its handler on that thread's event loop. Closing it makes every later
// post fail and drops the messages that were still queued. The handler must not delete the
// port it was called by.
class ReceivePort : public QObject {
public:
    using Handler = std::function<void(const QVariant &message)>;

    ReceivePort(QString name, Handler handler, QObject *parent = nullptr);
    ~ReceivePort() override;

    SendPort sendPort() const { return SendPort(m_channel); }
    QString name() const;
    bool isClosed() const { return m_closed; }
    void close();

private:
    friend class SendPort;
    void deliver(const QVariant &message);

    std::shared_ptr<detail::PortChannel> m_channel;
    Handler m_handler;
    bool m_closed = false;
};

} // namespace quillet

Q_DECLARE_METATYPE(quillet::SendPort)
