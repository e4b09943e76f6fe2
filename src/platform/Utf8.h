// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counting characters of UTF-8 text: a character is a code point, its lead byte and whatever
// continuation bytes follow it. Typed lines and chat lines are limited in characters, not bytes.
#include <cstddef>
#include <string_view>

namespace tv {

inline bool utf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

inline std::size_t utf8CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += !utf8Continuation(c);
    return n;
}

}  // namespace tv
