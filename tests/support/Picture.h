// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screenshot read back for its pixels, and a colour check with a tolerance.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testing_support {

// Loads an image file and checks its pixels against expected colours. Picture converts the image
// to 32-bit ARGB, so at() can use the same shifts whatever the file's format. It owns the surface
// and can't be copied, so the surface is freed once. A failed load leaves s null, and at() doesn't
// check for that.
struct Rgb {
    int r, g, b;
};

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(s); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Rgb at(int x, int y) const {
        // pitch is a row's length in bytes, padding included, hence the division by 4 bytes a
        // pixel. x and y must lie inside the picture.
        Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
};

// The tolerance holds for each channel by itself and includes its limit: with 8, a 100 matches 108
// but not 109.
inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 8) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ")";
}

}  // namespace testing_support
