#pragma once

#include "Failure.h"

#include <QList>

#include <utility>
#include <variant>

namespace quillet {

// Nothing, as the value of an operation that answers only success or failure.
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

// Either a failure (the left side) or a value (the right side).
template <class T> class Result {
public:
    Result(T value) : m_v(std::in_place_index<1>, std::move(value)) {}
    Result(Failure failure) : m_v(std::in_place_index<0>, std::move(failure)) {}

    bool isFailure() const { return m_v.index() == 0; }
    bool isValue() const { return m_v.index() == 1; }
    const Failure &failure() const { return std::get<0>(m_v); }
    const T &value() const { return std::get<1>(m_v); }
    T &value() { return std::get<1>(m_v); }

    // Calls `onFailure(failure)` or `onValue(value)` and answers what it answers.
    template <class F, class V> auto fold(F &&onFailure, V &&onValue) const {
        return isFailure() ? onFailure(failure()) : onValue(value());
    }

private:
    std::variant<Failure, T> m_v;
};

// One page of a list query: the items, and whether another page may follow (the page came
// back full).
template <class T> struct PagedResult {
    QList<T> items;
    bool hasMore = false;
};

} // namespace quillet
