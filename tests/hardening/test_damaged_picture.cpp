// SPDX-License-Identifier: GPL-3.0-or-later
// A picture whose header claims a size no picture of the game comes near is a damaged file:
// refused from its header, before any decoding, and shown at the fallback size.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>

#include "platform/Platform.h"
#include "support/HeadlessGame.h"

namespace {

void put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
    out.write(b, 4);
}

// A small PNG file: the signature, a header of the given size, and a few bytes of nonsense data.
void writePngClaiming(const std::filesystem::path& file, std::uint32_t w, std::uint32_t h) {
    std::ofstream out(file, std::ios::binary);
    out.write("\x89PNG\r\n\x1a\n", 8);
    put32(out, 13);
    out.write("IHDR", 4);
    put32(out, w);
    put32(out, h);
    out.write("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    put32(out, 0);                          // a CRC nobody checks before the size
    put32(out, 64);
    out.write("IDAT", 4);
    out.write(std::string(64, '\x78').data(), 64);
    put32(out, 0);
}

TEST(DamagedPicture, AHeaderBeyondAnyPictureOfTheGameIsRefusedBeforeDecoding) {
    auto dir = testing_support::makeTempDir("damaged");
    struct Case {
        const char* file;
        std::uint32_t w, h;
        bool loadable;
    };
    const Case cases[] = {
        {"huge.png", 65536, 65536, false},
        {"wide.png", 8193, 16, false},
        {"tall.png", 16, 100000, false},
        {"largest.png", 8192, 1, true},
    };
    for (const Case& c : cases) writePngClaiming(dir / c.file, c.w, c.h);
    tv::PlatformOptions options;
    options.assetsDir = dir;
    options.dataDir = dir / "data";
    tv::Platform pf(options);
    for (const Case& c : cases) {
        EXPECT_EQ(pf.assets.loadable(c.file), c.loadable) << c.file;
        const tv::Vec2 size = pf.assets.imageSize(c.file);
        if (c.loadable) {
            EXPECT_EQ(size.x, c.w) << c.file;
        } else {
            EXPECT_EQ(size.x, 32) << c.file;
            EXPECT_EQ(size.y, 32) << c.file;
        }
    }
    bool reported = false;
    for (const auto& line : pf.console.lines()) reported = reported || line.rfind("damaged picture huge.png", 0) == 0;
    EXPECT_TRUE(reported);

    // Shown, its tap box is the fallback's, and drawing the screen never decodes it.
    auto huge = pf.display.newImage("huge.png", 427, 240);
    EXPECT_LE(huge->screenBounds().w, 32);
    EXPECT_TRUE(pf.screenshot(dir / "shot.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
