// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sheet.h"

#include <sstream>

namespace assetgen {

namespace {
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
    for (int i = 0; i < layout.frames; ++i) {
        FrameRect f = layout.frame(i);
        shadePixels(image, f.x, f.y, f.w, f.h,
                    [&](double x, double y) { return colourAt(i, x, y, double(f.w), double(f.h)); });
    }
}

}  // namespace assetgen
