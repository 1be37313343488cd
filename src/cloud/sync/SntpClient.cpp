/*
 * Measures how far a time server's clock is from the device clock with one UDP exchange, and
 * corrects the device's time by it. Server and time-out are parsed from settings texts, with
 * defaults for empty ones. The request carries the device's send time, and the answer must echo
 * that very value before its two server times are used. Times are microseconds since 1970 outside
 * the packet and 64-bit NTP stamps inside it.
 */
#include "SntpClient.h"

#include "SyncLog.h"
#include "store/DeploymentConfig.h"
#include "store/worker/Background.h"

#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

namespace quillet {

namespace {

// Seconds from 1900-01-01 (the NTP era) to 1970-01-01.
constexpr quint64 kNtpToUnixSeconds = 2208988800ULL;
constexpr int kOriginateOffset = 24;
constexpr int kReceiveOffset = 32;
constexpr int kTransmitOffset = 40;

// A literal address needs no lookup. A name goes through runInBackground() because
// QHostInfo::fromName blocks until the lookup ends. An IPv4 result is preferred; without one the
// first address found is taken.
QCoro::Task<QHostAddress> resolve(QString host) {
    QHostAddress literal;
    if (literal.setAddress(host)) co_return literal;
    const QHostInfo info = co_await runInBackground([host] { return QHostInfo::fromName(host); });
    for (const QHostAddress &address : info.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol) co_return address;
    if (!info.addresses().isEmpty()) co_return info.addresses().first();
    throw SntpError(QStringLiteral("The time server %1 could not be found: %2").arg(host, info.errorString()));
}

// Why an answer from the server is not used, or an empty text when it is sound.
QString answerProblem(const QByteArray &packet, quint64 sent) {
    if (packet.size() < kSntpPacketSize)
        return QStringLiteral("the answer is %1 bytes long, not %2").arg(packet.size()).arg(kSntpPacketSize);
    // The first byte holds the leap indicator in its top two bits, the version in the next three
    // and the mode in the low three: 0x24 is leap 0, version 4, mode 4, and passes.
    const auto first = quint8(packet[0]);
    if ((first & 0x07) != 4) return QStringLiteral("the answer is not a server's (mode %1)").arg(first & 0x07);
    if ((first >> 6) == 3) return QStringLiteral("the server's clock is not synchronised (leap indicator 3)");
    const auto stratum = quint8(packet[1]);
    if (stratum < 1 || stratum > 15) return QStringLiteral("the server gave stratum %1").arg(stratum);
    if (readNtpTimestamp(packet, kOriginateOffset) != sent)
        return QStringLiteral("the answer does not echo the request's time");
    if (readNtpTimestamp(packet, kTransmitOffset) == 0) return QStringLiteral("the answer carries no transmit time");
    return {};
}

} // namespace

quint64 toNtpTimestamp(qint64 unixMicros) {
    // Rounds down before 1970 too, so that the microseconds stay within 0 to 999999: -1 gives
    // second -1 and 999999 microseconds, where plain division would give second 0 and -1.
    const qint64 seconds = unixMicros >= 0 ? unixMicros / 1000000 : (unixMicros - 999999) / 1000000;
    const qint64 micros = unixMicros - seconds * 1000000;
    const quint64 fraction = (quint64(micros) << 32) / 1000000ULL;
    return (quint64(seconds + qint64(kNtpToUnixSeconds)) << 32) | (fraction & 0xFFFFFFFFULL);
}

qint64 fromNtpTimestamp(quint64 timestamp, qint64 nearUnixMicros) {
    constexpr qint64 kEraSeconds = qint64(1) << 32;
    const qint64 nearNtpSeconds = nearUnixMicros / 1000000 + qint64(kNtpToUnixSeconds);
    // Of the era of the nearby time and its two neighbours, the one that lands closest.
    const qint64 era = nearNtpSeconds >= 0 ? nearNtpSeconds / kEraSeconds : (nearNtpSeconds + 1) / kEraSeconds - 1;
    // The stamp is first placed in the nearby time's era, then moved by one era if it lies over
    // half an era away. With the nearby time 10 s into era 1, a stamp 6 s before the wrap lands
    // almost an era ahead and is moved back, to 16 s earlier.
    qint64 ntpSeconds = qint64(timestamp >> 32) + era * kEraSeconds;
    if (ntpSeconds - nearNtpSeconds > kEraSeconds / 2)
        ntpSeconds -= kEraSeconds;
    else if (nearNtpSeconds - ntpSeconds > kEraSeconds / 2)
        ntpSeconds += kEraSeconds;
    const qint64 seconds = ntpSeconds - qint64(kNtpToUnixSeconds);
    // Adding half a unit rounds to the nearest microsecond and so undoes the truncation in
    // toNtpTimestamp(): 1 microsecond becomes the fraction 4294 and comes back as 1, not 0. A
    // fraction near the top gives 1000000, which the sum below carries into the seconds.
    const qint64 micros = qint64(((timestamp & 0xFFFFFFFFULL) * 1000000ULL + (1ULL << 31)) >> 32);
    return seconds * 1000000 + micros;
}

quint64 readNtpTimestamp(const QByteArray &packet, int offset) {
    return qFromBigEndian<quint64>(packet.constData() + offset);
}

void writeNtpTimestamp(QByteArray &packet, int offset, quint64 timestamp) {
    qToBigEndian<quint64>(timestamp, packet.data() + offset);
}

SntpServer SntpServer::parse(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {defaultHost, 123};
    QString host = trimmed;
    quint16 port = 123;
    const qsizetype colon = trimmed.lastIndexOf(QLatin1Char(':'));
    const bool bracketed = trimmed.startsWith(QLatin1Char('['));
    const bool onePortColon = colon > 0 && trimmed.indexOf(QLatin1Char(':')) == colon;
    // A port is looked for only after the closing bracket, or after the single colon of an
    // unbracketed text, so a bare IPv6 address with its several colons stays whole. "host:124"
    // gives host and port 124.
    if ((bracketed && colon > trimmed.indexOf(QLatin1Char(']'))) || (!bracketed && onePortColon)) {
        bool ok = false;
        const uint parsed = trimmed.mid(colon + 1).toUInt(&ok);
        if (ok && parsed > 0 && parsed <= 65535) {
            port = quint16(parsed);
            host = trimmed.left(colon);
        }
    }
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
    return {host, port};
}

SntpServer SntpServer::fromDeployment() { return parse(deploymentSetting(QStringLiteral("ntp_host"))); }

// An empty text gives the default without a warning. "10" gives 10000 ms, while "0", "1.5" and
// "90000" are logged and give 5 s.
std::chrono::milliseconds parseSntpTimeout(const QString &text) {
    constexpr std::chrono::seconds kDefault(5);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return kDefault;
    bool ok = false;
    const uint seconds = trimmed.toUInt(&ok);
    // Past a day no answer is worth waiting for, and the milliseconds stay well inside an int.
    if (!ok || seconds == 0 || seconds > 86400) {
        qCWarning(syncLog).noquote() << "The time server's time-out" << trimmed
                                     << "is not a whole number of seconds up to a day; 5 s are waited";
        return kDefault;
    }
    return std::chrono::seconds(seconds);
}

std::chrono::milliseconds sntpTimeoutFromDeployment() {
    return parseSntpTimeout(deploymentSetting(QStringLiteral("ntp_timeout")));
}

SntpClient::SntpClient(SntpServer server, std::function<DateTime()> deviceClock, std::chrono::milliseconds timeout)
    : m_server(std::move(server)), m_deviceClock(std::move(deviceClock)), m_timeout(timeout) {}

DateTime SntpClient::deviceNow() const { return m_deviceClock ? m_deviceClock() : DateTime::now(); }

// The client must outlive the task, because the device clock is read through it after the waits.
QCoro::Task<qint64> SntpClient::measureOffset() {
    const SntpServer server = m_server;
    // Started before the lookup, so the time spent resolving the name comes off the time left for
    // the answer.
    const QDeadlineTimer deadline(m_timeout);
    const QHostAddress address = co_await resolve(server.host);

    QUdpSocket socket;
    // Unconnected, so an answer from any sender arrives and is checked here.
    const bool bound = address.protocol() == QAbstractSocket::IPv6Protocol ? socket.bind(QHostAddress::AnyIPv6, 0)
                                                                           : socket.bind(QHostAddress::AnyIPv4, 0);
    if (!bound) throw SntpError(QStringLiteral("No socket for the time request: %1").arg(socket.errorString()));

    QByteArray request(kSntpPacketSize, '\0');
    request[0] = char(0x23); // no leap warning, version 4, client
    const qint64 sentMicros = deviceNow().microsecondsSinceEpoch();
    const quint64 sent = toNtpTimestamp(sentMicros);
    writeNtpTimestamp(request, kTransmitOffset, sent);
    if (socket.writeDatagram(request, address, server.port) != kSntpPacketSize)
        throw SntpError(QStringLiteral("The time request could not be sent: %1").arg(socket.errorString()));

    while (!deadline.hasExpired()) {
        if (!socket.hasPendingDatagrams()) {
            const auto left = std::chrono::milliseconds(qMax<qint64>(1, deadline.remainingTime()));
            // The signal itself: the awaitable wait of an unconnected socket answers at once,
            // which would turn this loop into one that holds the event loop until the answer.
            auto arriving = qCoro(&socket, &QUdpSocket::readyRead, left);
            const auto arrived = co_await std::move(arriving);
            if (!arrived) continue;
        }
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            // Read before the checks, so that the time they take does not count as network delay.
            const qint64 received = deviceNow().microsecondsSinceEpoch();
            if (datagram.senderAddress().isEqual(address, QHostAddress::TolerantConversion) == false ||
                datagram.senderPort() != server.port) {
                qCWarning(syncLog).noquote() << "Ignored a time answer from" << datagram.senderAddress().toString()
                                             << "port" << datagram.senderPort();
                continue;
            }
            const QByteArray answer = datagram.data();
            const QString problem = answerProblem(answer, sent);
            if (!problem.isEmpty())
                throw SntpError(
                    QStringLiteral("The time server %1 gave an unusable answer: %2").arg(server.host, problem));
            const qint64 t1 = fromNtpTimestamp(sent, sentMicros);
            const qint64 t2 = fromNtpTimestamp(readNtpTimestamp(answer, kReceiveOffset), sentMicros);
            const qint64 t3 = fromNtpTimestamp(readNtpTimestamp(answer, kTransmitOffset), received);
            // The mean of both differences cancels a delay that is equal both ways. Sent at 100.0
            // s, received by the server at 103.1, answered at 103.2 and back at 100.3: (3.1 + 2.9)
            // / 2 puts the server 3 s ahead. Unequal delays shift the result by half their
            // difference.
            co_return ((t2 - t1) + (t3 - received)) / 2;
        }
    }
    throw SntpError(QStringLiteral("The time server %1 did not answer within %2 ms")
                        .arg(server.host)
                        .arg(qint64(m_timeout.count())));
}

QCoro::Task<DateTime> SntpClient::currentTime() {
    // The clock is read after the measurement, so the time spent waiting is already in it.
    const qint64 offset = co_await measureOffset();
    co_return deviceNow().addMicroseconds(offset);
}

} // namespace quillet
