/*
 * Tells which screen the variant holds, and words the panic that screen_payload ends in when
 * another one is active.
 */
#include "shell/screen.hpp"

#include <string>

#include "core/error.hpp"

ScreenTag screen_tag(const Screen& screen) {
    // A variant can be left empty when replacing its value throws. index() is then variant_npos,
    // which matches no ScreenTag.
    if (screen.valueless_by_exception()) panic("invalid enum value");
    return static_cast<ScreenTag>(screen.index());
}

void screen_access_panic(ScreenTag wanted, const Screen& screen) {
    // A valueless screen has no tag to name.
    if (screen.valueless_by_exception()) panic("invalid enum value");
    const std::string message = "access of union field '" +
                                std::string(screen_tag_names[static_cast<std::size_t>(wanted)]) +
                                "' while field '" +
                                std::string(screen_tag_names[screen.index()]) + "' is active";
    panic(message);
}
