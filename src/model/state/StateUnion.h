#pragma once

#include "../Value.h"

#include <variant>

namespace quillet {

struct StateUnionTag {};

// A closed set of named variants. Each variant is a reflected struct whose printed name is
// "Union.variant"; equality is same variant and equal fields, the hash combines the variant
// with its fields, and the text form is the variant's. A default-built union holds its
// first variant with default fields, which every union arranges to be its initial state.
template <class... Variants> class StateUnion : public StateUnionTag {
public:
    StateUnion() = default;
    template <class V>
    requires(std::is_same_v<std::remove_cvref_t<V>, Variants> || ...) StateUnion(V &&v) : m_value(std::forward<V>(v)) {}

    template <class V> bool is() const { return std::holds_alternative<V>(m_value); }
    // The variant when it is the current one, else null.
    template <class V> const V *as() const { return std::get_if<V>(&m_value); }
    template <class F> decltype(auto) visit(F &&f) const { return std::visit(std::forward<F>(f), m_value); }
    const std::variant<Variants...> &value() const { return m_value; }

    QString toString() const {
        return std::visit([](const auto &v) { return valueText(v); }, m_value);
    }
    std::size_t hashValue() const {
        return std::visit([](const auto &v) { return valueHash(v); }, m_value);
    }
    friend bool operator==(const StateUnion &a, const StateUnion &b) { return a.m_value == b.m_value; }

private:
    std::variant<Variants...> m_value;
};

namespace detail {
// StateUnion<V...> from a list that starts with void, so that a macro may put a comma before
// every variant.
template <class... Variants> struct StateUnionOf;
template <class... Variants> struct StateUnionOf<void, Variants...> { using type = StateUnion<Variants...>; };
} // namespace detail

template <class T>
requires std::is_base_of_v<StateUnionTag, T> std::size_t qHash(const T &state, std::size_t seed = 0) {
    return hashCombine(seed, state.hashValue());
}

} // namespace quillet

template <class T>
requires std::is_base_of_v<quillet::StateUnionTag, T>
struct std::hash<T> {
    std::size_t operator()(const T &state) const { return state.hashValue(); }
};

// A variant struct `Struct` of union `Union`, printed as "Union.variant(...)".
#define QUILLET_STATE_VARIANT(Union, variant, Struct, FIELDS)                                                          \
    struct Struct {                                                                                                    \
        QUILLET_REFLECT_NAMED(Struct, #Union "." #variant, FIELDS)                                                     \
    };

// A union whose variants are listed once, by a list macro `VARIANTS(X)` that calls
// X(Namespace, Struct) for each of them in order:
//   #define QUILLET_VARIANTS(X) X(AuthStates, Unknown) X(AuthStates, Authenticated)
//   struct AuthState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
//       QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
//   };
//   #undef QUILLET_VARIANTS
// The base is StateUnion<Namespace::Struct...>; the members are its constructors and one
// alias `Union::Struct` per variant.
#define QUILLET_STATE_UNION_TYPE_(Namespace, Struct) , Namespace::Struct
#define QUILLET_STATE_UNION_ALIAS_(Namespace, Struct) using Struct = Namespace::Struct;
#define QUILLET_STATE_UNION_BASE(VARIANTS)                                                                             \
    ::quillet::detail::StateUnionOf<void VARIANTS(QUILLET_STATE_UNION_TYPE_)>::type
#define QUILLET_STATE_UNION_MEMBERS(VARIANTS)                                                                          \
    using StateUnion::StateUnion;                                                                                      \
    VARIANTS(QUILLET_STATE_UNION_ALIAS_)
