// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one frame drew, item by item in drawing order, and what changed since the frame before:
// an item that appeared, went, moved, turned, faded, shows another frame or other words, or now
// lies above something it lay under, marks where it was and where it is. A camera's pan moves
// most of the picture by whole pixels: what moved with it needs no drawing again once the last
// picture is shifted along.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.h"

namespace tv {

class DirtyRegion;
class DisplayObject;

struct DrawnItem {
    const DisplayObject* obj = nullptr;  // a key only: never read, it may be gone by the next frame
    Affine m;                            // its local units to screen pixels
    float alpha = 1;
    std::uint64_t look = 0;  // lookFingerprint
    SDL_Rect box{};          // every pixel it may touch, cut to the screen
    // Where it lands in whole pixels, when its pixels come out the same wherever that is (an
    // upright picture copied whole or from a kept scaled copy): moved by whole pixels and
    // otherwise the same, it looks exactly as its old pixels moved along.
    SDL_Rect placed{};
    bool movesWhole = false;
    bool drawn = false;      // in this frame
    std::vector<std::string> copies;  // the kept scaled copies it was drawn from
};

// A move of the whole picture by whole pixels.
struct PixelShift {
    int dx = 0, dy = 0;
    bool none() const { return dx == 0 && dy == 0; }
    bool operator==(const PixelShift&) const = default;
};

class FrameChanges {
public:
    // Pairs each item of now with the one of before it was; matched()[i] is -1 for a new one.
    void match(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now);
    const std::vector<int>& matched() const { return matched_; }
    // The shift that items covering at least half of a w x h screen moved by, otherwise
    // unchanged (a camera's pan), or none.
    PixelShift pan(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now, int w, int h) const;
    // Marks in dirty what differs from before's picture moved by shift.
    void mark(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now, PixelShift shift,
              DirtyRegion& dirty);

private:
    std::unordered_map<const DisplayObject*, int> where_;
    std::vector<int> matched_;
    std::vector<char> kept_;
};

}  // namespace tv
