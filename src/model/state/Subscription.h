#pragma once

#include <functional>
#include <utility>

namespace quillet {

// A listener registration that ends itself: the listener it stands for is removed when the
// subscription is destroyed, reset or assigned another one. Move-only. Ending a subscription
// whose source has gone first does nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : m_end(std::move(end)) {}
    ~Subscription() { reset(); }

    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    Subscription(Subscription &&other) noexcept : m_end(std::exchange(other.m_end, {})) {}
    Subscription &operator=(Subscription &&other) noexcept {
        if (this != &other) {
            reset();
            m_end = std::exchange(other.m_end, {});
        }
        return *this;
    }

    // Removes the listener now; afterwards the subscription is empty.
    void reset() {
        if (auto end = std::exchange(m_end, {})) end();
    }
    bool active() const { return static_cast<bool>(m_end); }

private:
    std::function<void()> m_end;
};

} // namespace quillet
