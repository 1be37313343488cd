#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

namespace quillet {

// The app links handed to this program: its own start argument and those a later start
// brings through the single-instance socket. Links wait here, in order, until a receiver
// takes them, so a link that arrives before the views exist is not lost.
class AppLinkChannel : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QUrl &link)>;

    explicit AppLinkChannel(QObject *parent = nullptr);

    // Takes a link; anything but a valid "clipboard:" link is ignored with a warning.
    void deliver(const QUrl &link);
    // Hands the waiting links to `receiver`, then every later one, until it is cleared.
    void setReceiver(Receiver receiver);
    void clearReceiver();
    qsizetype waitingLinks() const { return m_waiting.size(); }

private:
    QList<QUrl> m_waiting;
    Receiver m_receiver;
};

} // namespace quillet
