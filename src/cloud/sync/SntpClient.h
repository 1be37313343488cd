#pragma once

#include "model/DateTime.h"
#include "model/Errors.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>

namespace quillet {

// The device clock could not be compared with the time server: no answer in time, no such
// host, or an answer that does not check out.
QUILLET_ERROR_TYPE(SntpError, Error)

// Where the time server is. The installation setting "ntp_host" names it ("host" or
// "host:port"); without it a public NTP pool host on port 123 is asked.
struct SntpServer {
    QString host;
    quint16 port = 123;

    static inline const QString defaultHost = QStringLiteral("pool.ntp.org");
    // "host", "host:port" or "[v6-address]:port"; an empty text gives the default host.
    static SntpServer parse(const QString &text);
    // From the installation settings.
    static SntpServer fromDeployment();
};

// How long a time request waits for its answer. The installation setting "ntp_timeout" gives
// it in whole seconds; without it, or with anything but a positive whole number, 5 s.
std::chrono::milliseconds parseSntpTimeout(const QString &text);
std::chrono::milliseconds sntpTimeoutFromDeployment();

// One SNTP (RFC 4330) request from an unbound UDP socket and its answer. An answer is used
// only when it comes from the address and port that were asked, is at least 48 bytes long,
// is a server's answer (mode 4) with a known leap indicator (not 3) and a stratum from 1 to
// 15, echoes our transmit time as its originate time and carries a transmit time. Answers
// from elsewhere are ignored; a bad answer from the server fails at once. Main thread.
class SntpClient {
public:
    // `deviceClock` is the clock the answer is measured against (the system clock when
    // empty).
    explicit SntpClient(SntpServer server, std::function<DateTime()> deviceClock = {},
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // How far the server's clock is ahead of the device clock, in microseconds. Throws
    // SntpError.
    QCoro::Task<qint64> measureOffset();
    // The device clock corrected by the measured offset. Throws SntpError.
    QCoro::Task<DateTime> currentTime();

    const SntpServer &server() const { return m_server; }

private:
    DateTime deviceNow() const;

    SntpServer m_server;
    std::function<DateTime()> m_deviceClock;
    std::chrono::milliseconds m_timeout;
};

// ---- the packet, for the client and its test server ----

inline constexpr int kSntpPacketSize = 48;
// Microseconds since the Unix epoch as a 64-bit NTP time stamp (seconds since 1900 in the
// high half, the fraction in the low half), and back. A time stamp's seconds wrap every 2^32 s
// (the first time in February 2036), so the way back takes the era whose time lies nearest
// to `nearUnixMicros` (the device clock).
quint64 toNtpTimestamp(qint64 unixMicros);
qint64 fromNtpTimestamp(quint64 timestamp, qint64 nearUnixMicros);
quint64 readNtpTimestamp(const QByteArray &packet, int offset);
void writeNtpTimestamp(QByteArray &packet, int offset, quint64 timestamp);

} // namespace quillet
