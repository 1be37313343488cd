#include "TestNtpServer.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <future>

namespace quillet::testntp {

namespace {
constexpr quint64 kNtpToUnixSeconds = 2208988800ULL;

quint64 ntpNow(qint64 offsetMs) {
    const qint64 micros = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000 + offsetMs * 1000;
    const qint64 seconds = micros / 1000000;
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
};

TestNtpServer::TestNtpServer() : m_state(std::make_shared<State>()) {}

TestNtpServer::~TestNtpServer() {
    m_state->thread.quit();
    m_state->thread.wait();
}

bool TestNtpServer::start() {
    std::promise<quint16> listening;
    std::future<quint16> bound = listening.get_future();
    State *state = m_state.get();
    QObject::connect(&state->thread, &QThread::started, [state, &listening] {
        auto *socket = new QUdpSocket;
        auto *other = new QUdpSocket;
        QObject::connect(&state->thread, &QThread::finished, socket, &QObject::deleteLater);
        QObject::connect(&state->thread, &QThread::finished, other, &QObject::deleteLater);
        if (!socket->bind(QHostAddress::LocalHost, 0) || !other->bind(QHostAddress::LocalHost, 0)) {
            listening.set_value(0);
            return;
        }
        QObject::connect(socket, &QUdpSocket::readyRead, socket, [state, socket, other] {
            while (socket->hasPendingDatagrams()) {
                const QNetworkDatagram request = socket->receiveDatagram();
                ++state->requests;
                const auto mode = NtpMode(state->mode.load());
                if (mode == NtpMode::Silent || request.data().size() < 48) continue;
                QByteArray answer(48, '\0');
                answer[0] = char((mode == NtpMode::Unsynchronised ? 0xC0 : 0x00) | (4 << 3) |
                                 (mode == NtpMode::WrongMode ? 3 : 4));
                answer[1] = char(mode == NtpMode::Stratum0 ? 0 : 2);
                const quint64 originate = qFromBigEndian<quint64>(request.data().constData() + 40);
                // A held answer stands for a slow network both ways: the server's clock is read
                // halfway, so the client still measures the offset set.
                const qint64 delayMs = state->delayMs.load();
                const quint64 now = ntpNow(state->offsetMs.load() + std::max<qint64>(0, delayMs) / 2);
                qToBigEndian<quint64>(mode == NtpMode::WrongOriginate ? originate + 1 : originate, answer.data() + 24);
                qToBigEndian<quint64>(now, answer.data() + 32);
                qToBigEndian<quint64>(now, answer.data() + 40);
                if (mode == NtpMode::ShortPacket) answer.truncate(40);
                QUdpSocket *from = mode == NtpMode::FromOtherPort ? other : socket;
                const QHostAddress to = request.senderAddress();
                const auto toPort = quint16(request.senderPort());
                if (delayMs <= 0) {
                    from->writeDatagram(answer, to, toPort);
                    continue;
                }
                QTimer::singleShot(std::chrono::milliseconds(delayMs), from,
                                   [from, answer, to, toPort] { from->writeDatagram(answer, to, toPort); });
            }
        });
        listening.set_value(socket->localPort());
    });
    m_state->thread.setObjectName(QStringLiteral("TestNtpServer"));
    m_state->thread.start();
    const quint16 port = bound.get();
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

} // namespace quillet::testntp
