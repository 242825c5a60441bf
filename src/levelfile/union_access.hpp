// Checked access to the payload of a tagged union. Every union of the level
// data is a struct deriving from a std::variant whose alternatives stand in tag
// order (index() is the tag) and which names its tags in `tag_names`. Reading
// the payload of a tag that is not active is a broken invariant: the program
// stops with the fixed message instead of reading the wrong alternative.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/error.hpp"

namespace union_detail {

template <class T, class V>
struct alternative_index;

template <class T, class... Ts>
struct alternative_index<T, std::variant<Ts...>> {
    static constexpr std::size_t value = [] {
        constexpr bool matches[] = {std::is_same_v<T, Ts>...};
        std::size_t found = sizeof...(Ts);
        for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
            if (matches[i]) found = i;
        }
        return found;
    }();
    static_assert(value < sizeof...(Ts), "type is not a tag payload of this union");
};

[[noreturn]] inline void wrong_field(std::string_view wanted, std::string_view active) {
    std::string message = "access of union field '";
    message += wanted;
    message += "' while field '";
    message += active;
    message += "' is active";
    panic(message);
}

template <class U>
std::string_view active_name(const U& u) {
    const auto& base = static_cast<const typename U::Base&>(u);
    // A valueless variant reports an index past the table, so one bound check
    // covers both kinds of corruption.
    const std::size_t index = base.index();
    if (index >= std::size(U::tag_names)) panic("switch on corrupt value");
    return U::tag_names[index];
}

}  // namespace union_detail

// The payload of type T of union `u`, or a stop with the fixed message.
template <class T, class U>
T& union_field(U& u) {
    auto& base = static_cast<typename U::Base&>(u);
    if (T* payload = std::get_if<T>(&base)) return *payload;
    union_detail::wrong_field(
        U::tag_names[union_detail::alternative_index<T, typename U::Base>::value],
        union_detail::active_name(u));
}

template <class T, class U>
const T& union_field(const U& u) {
    const auto& base = static_cast<const typename U::Base&>(u);
    if (const T* payload = std::get_if<T>(&base)) return *payload;
    union_detail::wrong_field(
        U::tag_names[union_detail::alternative_index<T, typename U::Base>::value],
        union_detail::active_name(u));
}

// The tag name of the active alternative.
template <class U>
std::string_view union_tag_name(const U& u) {
    return union_detail::active_name(u);
}
