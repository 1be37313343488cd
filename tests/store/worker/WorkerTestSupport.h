#pragma once

#include "store/worker/WorkerRegistry.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace quillet::test {

using testsupport::awaitTask;
using testsupport::kHangLimit;
using testsupport::TaskHung;

// The error of type E the task ends with; empty when it succeeded. Other errors pass.
template <typename E, typename T> std::optional<E> awaitFailure(QCoro::Task<T> task) {
    try {
        awaitTask(std::move(task));
    } catch (const E &error) {
        return error;
    }
    return std::nullopt;
}

inline bool runUntil(const std::function<bool()> &condition) { return testsupport::waitUntil(condition); }

// Base of the worker tests: after each test, every worker thread it started must be gone
// (finished, waited for and deleted), so no test leaves a thread to the next.
class WorkerTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_TRUE(runUntil([] { return WorkerRegistry::instance().liveCount() == 0; }))
            << "worker threads left behind: " << WorkerRegistry::instance().liveNames().join(", ").toStdString();
    }
};

template <typename Case> class WorkerTestWithCases : public WorkerTest, public ::testing::WithParamInterface<Case> {};

// Names parameterised cases after their `name` member.
struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case> &info) const {
        return info.param.name;
    }
};

} // namespace quillet::test
