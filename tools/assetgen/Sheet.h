// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sprite sheets: a grid of whole frames filled row by row, left to right. Frame sizes may be
// fractional; frame i of column c spans [round(c*fw), round((c+1)*fw)) and likewise in y.
#include <cmath>
#include <functional>
#include <string>

#include "Canvas.h"

namespace assetgen {

struct FrameRect {
    int x, y, w, h;
};

struct SheetLayout {
    std::string frameWidthText, frameHeightText;  // as the manifest states them ("69.333")
    double frameWidth, frameHeight;
    int frames, columns;

    int rows() const { return (frames + columns - 1) / columns; }
    int width() const { return int(std::lround(columns * frameWidth)); }
    int height() const { return int(std::lround(rows() * frameHeight)); }
    FrameRect frame(int index) const {
        int c = index % columns, r = index / columns;
        int x0 = int(std::lround(c * frameWidth)), x1 = int(std::lround((c + 1) * frameWidth));
        int y0 = int(std::lround(r * frameHeight)), y1 = int(std::lround((r + 1) * frameHeight));
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

SheetLayout sheetLayout(double frameWidth, double frameHeight, int frames, int columns);
SheetLayout sheetLayout(const std::string& frameWidthText, const std::string& frameHeightText, int frames, int columns);

// Calls `draw` once per frame with the context clipped to the frame and its origin at the
// frame's top-left corner; w and h are the frame's whole-pixel size.
void drawFrames(Image& image, const SheetLayout& layout,
                const std::function<void(cairo_t*, int index, double w, double h)>& draw);
// Per-pixel version: `colourAt(index, x, y, w, h)` with x, y inside the frame.
void shadeFrames(Image& image, const SheetLayout& layout,
                 const std::function<Rgba(int index, double x, double y, double w, double h)>& colourAt);

}  // namespace assetgen
