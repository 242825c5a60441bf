// Union tags named from the union's own tag table, so that a tag is spelled
// once: in the type's `tag_names`, which the readers, the reports and the
// checked payload access all share.
#pragma once

#include <cstddef>

#include "levelfile/reader.hpp"

template <class U, std::size_t I, class F>
auto named_tag(F reader) {
    return tag<I>(U::tag_names[I], reader);
}

template <class U, std::size_t I>
auto named_void_tag() {
    return void_tag<I>(U::tag_names[I]);
}
