#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace quillet::x11 {

// Why there is no display to read from, for the error a request fails with.
QString noDisplayMessage();

// One question to the owner of the CLIPBOARD selection.
struct SelectionRequest {
    // Change: which change of the selection is current (see SelectionReply::change).
    enum class Kind { Targets, Read, Change };

    quint64 id = 0;
    Kind kind = Kind::Targets;
    QString target; // for Read: the atom name to convert to
    // When the wait is over, as steady_clock ticks. The worker moves it on while an
    // incremental transfer keeps delivering: each chunk gives the owner `silence` more, up
    // to `cap`. The main thread reads it before it gives up on the request.
    std::shared_ptr<std::atomic<std::chrono::steady_clock::rep>> deadline;
    std::chrono::steady_clock::duration silence{};
    std::chrono::steady_clock::time_point cap;
    // Set by the main thread once nobody waits for the answer any more (its timer fired);
    // the worker then drops the request, even halfway through an incremental transfer.
    std::shared_ptr<std::atomic_bool> abandoned;
};

// The worker's answer to one request.
struct SelectionReply {
    enum class Outcome {
        Answered, // targets or data hold the answer
        Refused,  // the owner, or the server for want of one, answered with property None
        TimedOut, // the deadline passed before the owner answered
        Failed,   // no display, or the connection to it broke; message says which
    };

    quint64 id = 0;
    Outcome outcome = Outcome::Failed;
    QStringList targets;
    QByteArray data;
    QString message;
    // For Change: the owner window (high 32 bits) and the time it took the selection as the
    // latest XFixes notification told (low 32 bits; 0 when it took it before the reader
    // listened); 0 when nobody owns the selection; none when the server has no XFixes.
    std::optional<quint64> change;
};

} // namespace quillet::x11
