#pragma once

#include <optional>
#include <type_traits>
#include <utility>

namespace quillet {

template <class T> using Opt = std::optional<T>;

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> inline constexpr bool isOptional = IsOptional<T>::value;

// One argument of a copy-with-replacement. Three cases:
//   Field<T> f;                 not given: the copy keeps the source's value
//   Field<Opt<T>> f = nullopt;  given as none: the copy clears the value
//   Field<T> f = value;         given: the copy takes the value
// For a field that cannot be none, "given as none" means not given.
template <class T> class Field {
public:
    Field() = default;
    Field(std::nullopt_t) {
        if constexpr (isOptional<T>) m_value.emplace(std::nullopt);
    }
    template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
             !std::is_same_v<std::remove_cvref_t<U>, Field> && std::is_constructible_v<T, U &&>) Field(U &&value)
        : m_value(std::in_place, std::forward<U>(value)) {}

    bool given() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    // The value the copy takes: the given one, or the source's.
    const T &orKeep(const T &current) const { return m_value ? *m_value : current; }

private:
    std::optional<T> m_value;
};

} // namespace quillet
