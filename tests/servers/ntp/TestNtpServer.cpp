/*
 * Answers SNTP requests on a thread of its own, with the offset, delay and faults a test sets.
 * start runs the thread, which binds two sockets and reports the port through a promise; a
 * datagram then either goes to State::answer or joins the held list. The settings are atomics read
 * when an answer is made, while the held list and its flag share a mutex. releaseHeld queues the
 * held answers onto the socket's thread, since a socket must be used where it lives.
 */
#include "TestNtpServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <vector>

namespace quillet::testntp {

namespace {
// The seconds from 1900, where NTP time starts, to 1970, where Unix time starts.
constexpr quint64 kNtpToUnixSeconds = 2208988800ULL;

quint64 ntpNow(qint64 offsetMs) {
    const qint64 micros = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000 + offsetMs * 1000;
    const qint64 seconds = micros / 1000000;
    // The low 32 bits count fractions of a second in units of 1/2^32: 250 ms is 250000 micros and
    // gives 0x40000000. The shift cannot overflow, as the remainder is below 2^20.
    const quint64 fraction = (quint64(micros % 1000000) << 32) / 1000000ULL;
    return (quint64(seconds + qint64(kNtpToUnixSeconds)) << 32) | fraction;
}
} // namespace

struct TestNtpServer::State {
    std::atomic<qint64> offsetMs{0};
    std::atomic<qint64> delayMs{0};
    std::atomic<int> mode{int(NtpMode::Normal)};
    std::atomic<int> requests{0};
    std::atomic<quint16> port{0};
    QThread thread;

    // A request whose answer is kept back, and since when.
    struct Held {
        QNetworkDatagram request;
        QElapsedTimer waiting;
    };
    // Guards `holding` and `held`, which the server's thread and the callers both touch.
    mutable std::mutex heldMutex;
    bool holding = false;
    std::vector<Held> held;
    // The sockets live in the server's thread; a release is carried there.
    QPointer<QUdpSocket> socket;
    QPointer<QUdpSocket> other;

    // Answers `request` as the mode says, the server's clock read `shiftMs` from now.
    void answer(const QNetworkDatagram &request, qint64 shiftMs) const {
        // Read once, so that a setMode() meanwhile cannot mix two modes in one packet.
        const auto current = NtpMode(mode.load());
        // A request shorter than the 48-byte header has no full transmit time at byte 40 to echo.
        if (current == NtpMode::Silent || request.data().size() < 48) return;
        QByteArray packet(48, '\0');
        // Leap indicator (2 bits), version (3) and mode (3) share this byte. Version 4 in server
        // mode gives 0x24; Unsynchronised makes it 0xE4 and WrongMode 0x23.
        packet[0] = char((current == NtpMode::Unsynchronised ? 0xC0 : 0x00) | (4 << 3) |
                         (current == NtpMode::WrongMode ? 3 : 4));
        packet[1] = char(current == NtpMode::Stratum0 ? 0 : 2);
        // The client's transmit time goes back as the originate time at byte 24, by which a client
        // knows the answer is to its own request. WrongOriginate misses it by the smallest unit.
        const quint64 originate = qFromBigEndian<quint64>(request.data().constData() + 40);
        const quint64 now = ntpNow(offsetMs.load() + shiftMs);
        qToBigEndian<quint64>(current == NtpMode::WrongOriginate ? originate + 1 : originate, packet.data() + 24);
        // Receive and transmit times are equal, as if answering took the server no time.
        qToBigEndian<quint64>(now, packet.data() + 32);
        qToBigEndian<quint64>(now, packet.data() + 40);
        // 40 bytes end just before the transmit time.
        if (current == NtpMode::ShortPacket) packet.truncate(40);
        QUdpSocket *from = current == NtpMode::FromOtherPort ? other.data() : socket.data();
        const QHostAddress to = request.senderAddress();
        const auto toPort = quint16(request.senderPort());
        const qint64 delay = delayMs.load();
        if (delay <= 0) {
            from->writeDatagram(packet, to, toPort);
            return;
        }
        // The packet is complete already, so settings changed during the delay do not alter it.
        // With the socket as context, the answer is dropped if the socket is deleted first.
        QTimer::singleShot(std::chrono::milliseconds(delay), from,
                           [from, packet, to, toPort] { from->writeDatagram(packet, to, toPort); });
    }
};

TestNtpServer::TestNtpServer() : m_state(std::make_shared<State>()) {}

TestNtpServer::~TestNtpServer() {
    // The thread's handlers use a plain pointer to the state, so the thread must end before the
    // state goes. Its finished signal also has the sockets deleted.
    m_state->thread.quit();
    m_state->thread.wait();
}

bool TestNtpServer::start() {
    std::promise<quint16> listening;
    std::future<quint16> bound = listening.get_future();
    State *state = m_state.get();
    // With no context object, this runs directly on the new thread, which therefore owns the
    // sockets made here.
    QObject::connect(&state->thread, &QThread::started, [state, &listening] {
        auto *socket = new QUdpSocket;
        auto *other = new QUdpSocket;
        QObject::connect(&state->thread, &QThread::finished, socket, &QObject::deleteLater);
        QObject::connect(&state->thread, &QThread::finished, other, &QObject::deleteLater);
        if (!socket->bind(QHostAddress::LocalHost, 0) || !other->bind(QHostAddress::LocalHost, 0)) {
            // 0 stands for failure and makes start() answer false; the value must be set on this
            // path too, or start() would wait forever.
            listening.set_value(0);
            return;
        }
        // Stored before the promise is fulfilled, so they are in place when start() returns.
        state->socket = socket;
        state->other = other;
        QObject::connect(socket, &QUdpSocket::readyRead, socket, [state, socket] {
            // Reads until nothing is left, because readyRead is not emitted again for datagrams
            // left unread.
            while (socket->hasPendingDatagrams()) {
                QNetworkDatagram request = socket->receiveDatagram();
                // Counted before the mode is looked at, so a request met with silence counts too.
                ++state->requests;
                {
                    // Checking the flag and adding to the list under one lock keeps releaseHeld()
                    // from coming in between and leaving a request behind.
                    const std::lock_guard<std::mutex> lock(state->heldMutex);
                    if (state->holding) {
                        State::Held held{std::move(request), {}};
                        held.waiting.start();
                        state->held.push_back(std::move(held));
                        continue;
                    }
                }
                // A delayed answer stands for a slow network both ways: the server's clock is
                // read halfway, so the client still measures the offset set.
                state->answer(request, std::max<qint64>(0, state->delayMs.load()) / 2);
            }
        });
        listening.set_value(socket->localPort());
    });
    m_state->thread.setObjectName(QStringLiteral("TestNtpServer"));
    m_state->thread.start();
    const quint16 port = bound.get();
    // The handler refers to the local promise, so it must not outlive this call.
    QObject::disconnect(&state->thread, &QThread::started, nullptr, nullptr);
    m_state->port = port;
    return port != 0;
}

quint16 TestNtpServer::port() const { return m_state->port; }
QString TestNtpServer::hostSetting() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
void TestNtpServer::setOffset(std::chrono::milliseconds offset) { m_state->offsetMs = offset.count(); }
void TestNtpServer::setDelay(std::chrono::milliseconds delay) { m_state->delayMs = delay.count(); }
void TestNtpServer::setMode(NtpMode mode) { m_state->mode = int(mode); }
int TestNtpServer::requestCount() const { return m_state->requests; }

void TestNtpServer::holdAnswers() {
    const std::lock_guard<std::mutex> lock(m_state->heldMutex);
    m_state->holding = true;
}

void TestNtpServer::releaseHeld() {
    {
        const std::lock_guard<std::mutex> lock(m_state->heldMutex);
        m_state->holding = false;
    }
    // Requests that came before the flag fell are in the list by now: the server's thread
    // takes them after every datagram it has already read.
    State *state = m_state.get();
    // Before a successful start() there is no socket to send from.
    if (!state->socket) return;
    // This returns before the answers are sent, so heldCount() may still be above 0 right
    // afterwards.
    QMetaObject::invokeMethod(
        state->socket.data(),
        [state] {
            std::vector<State::Held> held;
            {
                const std::lock_guard<std::mutex> lock(state->heldMutex);
                // The list is taken out under the lock and answered without it, so callers do not
                // wait for the sending.
                held = std::exchange(state->held, {});
            }
            // After a wait of 600 ms the clock is read as 300 ms ago, the middle between sending
            // and receiving, so the wait adds no offset.
            for (const State::Held &h : held) state->answer(h.request, -h.waiting.elapsed() / 2);
        },
        Qt::QueuedConnection);
}

int TestNtpServer::heldCount() const {
    const std::lock_guard<std::mutex> lock(m_state->heldMutex);
    return int(m_state->held.size());
}

} // namespace quillet::testntp
