#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <type_traits>
#include <vector>

namespace quillet {

// When a step of the logout runs. The stages run one after another; a stage starts once every
// step of the one before has ended, failed or not.
enum class SignOutStage {
    // Stops what could still write the account's data back (a sync pass, the transfers, the
    // encryptor, the capture): one step after another, in the order they were added.
    stop,
    // Puts the holders and the settings back to their first state: every step at once.
    reset,
    // Removes the local data: every step at once, after the resets, so that nothing a reset
    // writes is left behind.
    wipe,
};

struct SignOutStep {
    SignOutStage stage = SignOutStage::reset;
    // Names the step in the log when it fails.
    QString name;
    // Throws when the step fails; the other steps run either way.
    std::function<QCoro::Task<void>()> run;
};

// The one list of what a logout does besides signing out. Each feature that holds state of
// the account adds its own step when it registers; the logout runs them all.
class SignOutSteps {
public:
    // `run` answers a task to await, or nothing when the step is done once it returns.
    template <class F> void add(SignOutStage stage, QString name, F run) {
        if constexpr (std::is_void_v<std::invoke_result_t<F &>>)
            m_steps.push_back(SignOutStep{stage, std::move(name), [run = std::move(run)]() -> QCoro::Task<void> {
                                              run();
                                              co_return;
                                          }});
        else
            m_steps.push_back(SignOutStep{stage, std::move(name), std::move(run)});
    }
    const std::vector<SignOutStep> &steps() const { return m_steps; }
    std::vector<SignOutStep> inStage(SignOutStage stage) const {
        std::vector<SignOutStep> found;
        for (const SignOutStep &step : m_steps)
            if (step.stage == stage) found.push_back(step);
        return found;
    }

private:
    std::vector<SignOutStep> m_steps;
};

} // namespace quillet
