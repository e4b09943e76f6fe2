// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sheet.h"

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

namespace assetgen {

namespace {
constexpr int kSheetThreads = 4;

std::string numberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

SheetLayout sheetLayout(double frameWidth, double frameHeight, int frames, int columns) {
    return {numberText(frameWidth), numberText(frameHeight), frameWidth, frameHeight, frames, columns};
}

SheetLayout sheetLayout(const std::string& frameWidthText, const std::string& frameHeightText, int frames,
                        int columns) {
    return {frameWidthText, frameHeightText, std::stod(frameWidthText), std::stod(frameHeightText), frames, columns};
}

void drawFrames(Image& image, const SheetLayout& layout,
                const std::function<void(cairo_t*, int index, double w, double h)>& draw) {
    cairo_t* cr = image.cr();
    for (int i = 0; i < layout.frames; ++i) {
        FrameRect f = layout.frame(i);
        cairo_save(cr);
        cairo_rectangle(cr, f.x, f.y, f.w, f.h);
        cairo_clip(cr);
        cairo_translate(cr, f.x, f.y);
        draw(cr, i, f.w, f.h);
        cairo_restore(cr);
    }
}

void shadeFrames(Image& image, const SheetLayout& layout,
                 const std::function<Rgba(int index, double x, double y, double w, double h)>& colourAt) {
    // A 2x or 3x sheet costs four or nine times the 1x one: its frames are shaded on a few
    // threads, each pixel as it would be on one, so the generator's longest job stays short.
    const int threads = image.scale() > 1 ? std::min(layout.frames, kSheetThreads) : 1;
    std::atomic<int> next{0};
    auto shadeSome = [&] {
        for (int i; (i = next++) < layout.frames;) {
            FrameRect f = layout.frame(i);
            blendPixels(image, f.x, f.y, f.w, f.h,
                        [&](double x, double y) { return colourAt(i, x, y, double(f.w), double(f.h)); });
        }
    };
    cairo_surface_flush(image.surface());
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(shadeSome);
    shadeSome();
    for (auto& t : helpers) t.join();
    cairo_surface_mark_dirty(image.surface());
}

}  // namespace assetgen
