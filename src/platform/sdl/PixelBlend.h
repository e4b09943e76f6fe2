// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blending one 32-bit pixel (alpha on top, then red, green, blue) over another, two channels
// to a multiply: what the drawing straight into a surface's pixels shares.
#include <SDL.h>

namespace tv {

// x / 255 for x up to 255 * 255, rounded.
inline Uint32 div255(Uint32 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline constexpr Uint32 kRedBlue = 0x00ff00ff;

// Packed channels: red and blue, then alpha and green, each in a 16-bit lane, so one multiply
// scales two channels. weight is in 256ths.
inline Uint32 scalePacked(Uint32 pixel, Uint32 weight) {
    return ((pixel & kRedBlue) * weight >> 8 & kRedBlue) | (((pixel >> 8) & kRedBlue) * weight & ~kRedBlue);
}

// colour (its alpha ignored) over dst with opacity a: dst * (1 - a) + colour * a, the
// target's alpha likewise.
inline Uint32 blendOver(Uint32 dst, Uint32 colour, Uint32 a) {
    if (a == 255) return colour | 0xff000000u;
    const Uint32 keep = 256 - (a + (a >> 7)), take = 256 - keep;  // 0..256 each, adding up to 256
    const Uint32 mixed = (scalePacked(colour, take) + scalePacked(dst, keep)) & 0x00ffffff;
    return mixed | (a + div255((dst >> 24) * (255 - a))) << 24;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The processor can run the eight-pixel paths (built for AVX2 and only run where it is).
inline bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Pixels laid out as the pictures are: 32 bits, alpha (or nothing) on top, then red, green, blue.
inline bool hasPictureLayout(const SDL_Surface& s) {
    const SDL_PixelFormat& f = *s.format;
    return f.BytesPerPixel == 4 && f.Rshift == 16 && f.Gshift == 8 && f.Bshift == 0;
}

}  // namespace tv
