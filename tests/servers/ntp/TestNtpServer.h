#pragma once

// A time server for the device-time tests: SNTP over UDP on 127.0.0.1 (a free port), served
// from a thread of its own. Its clock is the system clock moved by a configurable offset, and
// it can misbehave in the ways a client must not trust. Every public member may be called
// from any thread.

#include <QString>

#include <chrono>
#include <memory>

namespace quillet::testntp {

enum class NtpMode {
    Normal,
    Silent,         // reads the request and never answers
    WrongOriginate, // echoes another time than the request's
    Stratum0,       // a "kiss of death" answer
    WrongMode,      // answers in client mode (3)
    ShortPacket,    // answers 40 bytes
    FromOtherPort,  // answers from a second socket, on another port
    Unsynchronised, // leap indicator 3
};

class TestNtpServer {
public:
    TestNtpServer();
    ~TestNtpServer();
    TestNtpServer(const TestNtpServer &) = delete;
    TestNtpServer &operator=(const TestNtpServer &) = delete;

    // Starts listening; false when it cannot. Waits until the server thread listens.
    bool start();
    quint16 port() const;
    // "127.0.0.1:<port>", as the installation setting names a server.
    QString hostSetting() const;

    void setOffset(std::chrono::milliseconds offset);
    // How long each answer takes, as a slow network in both directions would make it (none
    // by default).
    void setDelay(std::chrono::milliseconds delay);
    void setMode(NtpMode mode);
    // From now on every answer is kept back until releaseHeld(), however long that takes, as
    // a network that holds the packet would.
    void holdAnswers();
    // Sends the answers kept back, with the offset and mode set by then and the server's clock
    // read halfway through each wait (so the client still measures the offset set); answers
    // go out at once again afterwards.
    void releaseHeld();
    // How many answers are kept back now.
    int heldCount() const;
    // The requests that arrived so far.
    int requestCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace quillet::testntp
