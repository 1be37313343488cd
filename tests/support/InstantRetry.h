#pragma once

// A create retry for tests: it waits for nothing, and notes each wait it was asked for.

#include "cloud/tables/CreateRetry.h"

#include <QList>

#include <chrono>
#include <memory>

namespace quillet::testsupport {

using Waits = std::shared_ptr<QList<std::chrono::milliseconds>>;

inline CreateRetry instantRetry(Waits waits = std::make_shared<QList<std::chrono::milliseconds>>(),
                                int attempts = CreateRetry{}.attempts) {
    CreateRetry retry;
    retry.attempts = attempts;
    retry.wait = [waits](std::chrono::milliseconds interval) -> QCoro::Task<void> {
        waits->append(interval);
        co_return;
    };
    return retry;
}

} // namespace quillet::testsupport
