#pragma once

#include "model/Failure.h"
#include "model/Result.h"

#include <QCoro/QCoroTask>

namespace quillet {

// Awaits one step and answers its value, or the failure made from whatever it threw: the
// edge at which repositories stop every error.
template <class T> QCoro::Task<Result<T>> guarded(QCoro::Task<T> step) {
    try {
        co_return Result<T>(co_await std::move(step));
    } catch (...) {
        co_return Result<T>(Failure::fromCurrentException());
    }
}

inline QCoro::Task<Result<Unit>> guarded(QCoro::Task<void> step) {
    try {
        co_await std::move(step);
        co_return Result<Unit>(Unit{});
    } catch (...) {
        co_return Result<Unit>(Failure::fromCurrentException());
    }
}

} // namespace quillet
