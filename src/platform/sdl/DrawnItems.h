// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one frame drew, item by item in drawing order, and what changed since the frame before:
// an item that appeared, went, moved, turned, faded, shows another frame or other words, or now
// lies above something it lay under, marks where it was and where it is.
#include <SDL.h>

#include <cstdint>
#include <string>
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
    bool drawn = false;      // in this frame
    std::vector<std::string> copies;  // the kept scaled copies it was drawn from
};

// Marks in dirty what changed from before to now; matched[i] is the index in before of the item
// now[i] was (-1 for a new one).
void markChanges(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now, DirtyRegion& dirty,
                 std::vector<int>& matched);

}  // namespace tv
