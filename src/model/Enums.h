#pragma once

#include "Value.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quillet {

// Every enumeration of the model is declared with its value names in one list. The value
// name is the external form (JSON, database, backend); the text form is "Enum.value".
#define QUILLET_ENUM_VALUE(name) name,
#define QUILLET_ENUM_NAME(name) #name,
#define QUILLET_ENUM(Enum, VALUES)                                                                                     \
    enum class Enum { VALUES(QUILLET_ENUM_VALUE) };                                                                    \
    template <> struct EnumInfo<Enum> {                                                                                \
        static constexpr const char *enumName = #Enum;                                                                 \
        static constexpr std::array valueNames{VALUES(QUILLET_ENUM_NAME)};                                             \
    };

#define QUILLET_CLIP_ITEM_TYPE(X) X(text) X(media) X(file) X(url)
#define QUILLET_TEXT_CATEGORY(X) X(color) X(email) X(phone)
#define QUILLET_PLATFORM_OS(X) X(android) X(ios) X(macos) X(windows) X(linux)
#define QUILLET_SORT_KEY(X) X(modified) X(created) X(copyCount) X(lastCopied)
#define QUILLET_SORT_ORDER(X) X(asc) X(desc)
#define QUILLET_ENC_DEC_TYPE(X) X(encrypt) X(decrypt) X(ping)
#define QUILLET_MENU_ITEM_TYPE(X) X(option) X(divider)
#define QUILLET_THEME_MODE(X) X(system) X(light) X(dark)
#define QUILLET_SCHEME_VARIANT(X)                                                                                      \
    X(tonalSpot) X(fidelity) X(monochrome) X(neutral) X(vibrant) X(expressive) X(content) X(rainbow) X(fruitSalad)

// `linux` is a predefined macro in GNU mode; the project builds in strict C++20 mode where it is not.
// moc cannot expand these declarations and needs none of them.
#ifndef Q_MOC_RUN
QUILLET_ENUM(ClipItemType, QUILLET_CLIP_ITEM_TYPE)
QUILLET_ENUM(TextCategory, QUILLET_TEXT_CATEGORY)
QUILLET_ENUM(PlatformOS, QUILLET_PLATFORM_OS)
QUILLET_ENUM(ClipboardSortKey, QUILLET_SORT_KEY)
QUILLET_ENUM(SortOrder, QUILLET_SORT_ORDER)
QUILLET_ENUM(EncDecType, QUILLET_ENC_DEC_TYPE)
QUILLET_ENUM(MenuItemType, QUILLET_MENU_ITEM_TYPE)
QUILLET_ENUM(ThemeMode, QUILLET_THEME_MODE)
QUILLET_ENUM(SchemeVariant, QUILLET_SCHEME_VARIANT)
#endif

// The external name of a value ("url").
template <DescribedEnum E> QString enumName(E e) {
    return QString::fromLatin1(EnumInfo<E>::valueNames[std::size_t(e)]);
}

// The value with exactly this external name (letter case counts), or none.
template <DescribedEnum E> std::optional<E> enumFromName(const QString &name) {
    const auto &names = EnumInfo<E>::valueNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == QLatin1String(names[i])) return E(i);
    return std::nullopt;
}

// Every external name, in declaration order.
template <DescribedEnum E> QStringList enumNames() {
    QStringList out;
    for (const char *n : EnumInfo<E>::valueNames) out << QString::fromLatin1(n);
    return out;
}

template <DescribedEnum E> constexpr std::size_t enumCount() { return EnumInfo<E>::valueNames.size(); }

// "ClipItemType.url"
template <DescribedEnum E> QString valueText(E e) {
    return QString::fromLatin1(EnumInfo<E>::enumName) + QLatin1Char('.') + enumName(e);
}

// The platform this build runs on.
constexpr PlatformOS currentPlatformOS() {
#if defined(Q_OS_WIN)
    return PlatformOS::windows;
#elif defined(Q_OS_MACOS)
    return PlatformOS::macos;
#elif defined(Q_OS_ANDROID)
    return PlatformOS::android;
#elif defined(Q_OS_IOS)
    return PlatformOS::ios;
#else
    return PlatformOS::linux;
#endif
}

} // namespace quillet
