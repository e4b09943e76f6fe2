// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/DirtyRegion.h"

#include <algorithm>

namespace tv {

// Collects changed areas as marks on a grid of 32-pixel tiles and turns them into disjoint
// rectangles. reset() sizes the grid and clears the marks, so it goes before a frame's add()
// calls; marked_ counts distinct tiles, which wholeScreen() weighs against the grid's size.
// rects() returns a member vector that its next call overwrites.
void DirtyRegion::reset(int w, int h) {
    w_ = std::max(w, 0);
    h_ = std::max(h, 0);
    // Rounded up so that a partial tile at the edge counts: 854 pixels give 27 columns, the last
    // 22 pixels wide.
    cols_ = (w_ + kTile - 1) / kTile;
    rows_ = (h_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
    marked_ = 0;
    all_ = false;
}

void DirtyRegion::add(const SDL_Rect& r) {
    if (all_ || r.w <= 0 || r.h <= 0) return;
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, w_), y1 = std::min(r.y + r.h, h_);
    if (x0 >= x1 || y0 >= y1) return;
    // The far edges are exclusive, hence the - 1: a box from x 0 to 32 touches column 0 only.
    for (int row = y0 / kTile; row <= (y1 - 1) / kTile; ++row) {
        std::uint8_t* tile = &tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_)];
        for (int col = x0 / kTile; col <= (x1 - 1) / kTile; ++col)
            if (!tile[col]) {
                tile[col] = 1;
                ++marked_;
            }
    }
}

// Each row's runs of marked tiles, a run carried down while the row below has the same run.
const std::vector<SDL_Rect>& DirtyRegion::rects() {
    rects_.clear();
    if (w_ == 0 || h_ == 0) return rects_;
    if (wholeScreen()) {
        rects_.push_back({0, 0, w_, h_});
        return rects_;
    }
    std::vector<std::size_t>&open = open_, &stillOpen = stillOpen_;
    open.clear();
    for (int row = 0; row < rows_; ++row) {
        stillOpen.clear();
        const std::uint8_t* tile = &tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_)];
        std::size_t above = 0;  // open runs are in column order
        for (int col = 0; col < cols_;) {
            if (!tile[col]) {
                ++col;
                continue;
            }
            int end = col;
            while (end < cols_ && tile[end]) ++end;
            const int x = col * kTile, w = std::min(end * kTile, w_) - x;
            const int y = row * kTile, h = std::min(y + kTile, h_) - y;
            while (above < open.size() && rects_[open[above]].x < x) ++above;
            // Only a run with the same left edge and width extends the rectangle above it; any
            // other starts a new one.
            if (above < open.size() && rects_[open[above]].x == x && rects_[open[above]].w == w) {
                rects_[open[above]].h += h;
                stillOpen.push_back(open[above++]);
            } else {
                rects_.push_back({x, y, w, h});
                stillOpen.push_back(rects_.size() - 1);
            }
            col = end;
        }
        // Rectangles this row did not continue drop out here, so a later row can't stretch one
        // across a gap.
        open.swap(stillOpen);
    }
    return rects_;
}

}  // namespace tv
