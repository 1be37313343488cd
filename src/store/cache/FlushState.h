#pragma once

#include <QString>

namespace quillet {

// Where the local cache's writing stands.
enum class FlushState {
    free, // nothing scheduled or running
    lock, // a write is scheduled and has not started
    busy, // a write is running
    next, // a write is running and another must follow it
};

inline QString flushStateName(FlushState state) {
    switch (state) {
    case FlushState::free:
        return QStringLiteral("free");
    case FlushState::lock:
        return QStringLiteral("lock");
    case FlushState::busy:
        return QStringLiteral("busy");
    case FlushState::next:
        return QStringLiteral("next");
    }
    return {};
}

} // namespace quillet
