// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of the screen that must be drawn again this frame, kept as a grid of square tiles:
// what changed marks the tiles it touches, and the marked tiles come back as a few rectangles
// that never overlap, so each can be drawn by itself without blending anything twice. The cost
// of a frame is then the tiles that changed, however many things changed within them.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace tv {

class DirtyRegion {
public:
    static constexpr int kTile = 32;  // pixels a side
    // Past this share of the tiles the whole screen is drawn in one go.
    static constexpr float kWholeScreenShare = 0.7f;

    // All clean, on a screen of w x h pixels.
    void reset(int w, int h);
    void add(const SDL_Rect& r);  // any part of it off the screen is left out
    void addAll() { all_ = true; }
    bool all() const { return all_; }
    // So much is marked that rects() gives the whole screen.
    bool wholeScreen() const {
        return all_ || static_cast<float>(marked_) > kWholeScreenShare * static_cast<float>(tiles_.size());
    }
    // Disjoint rectangles, cut to the screen, covering every marked tile: the whole screen as
    // one when most of it is marked, none when nothing is.
    const std::vector<SDL_Rect>& rects();

private:
    int w_ = 0, h_ = 0, cols_ = 0, rows_ = 0;
    int marked_ = 0;
    bool all_ = false;
    std::vector<std::uint8_t> tiles_;
    std::vector<SDL_Rect> rects_;
    std::vector<std::size_t> open_, stillOpen_;  // indices of rects reaching the row above
};

}  // namespace tv
