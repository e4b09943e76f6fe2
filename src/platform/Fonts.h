// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two fonts: "Stencil" for titles, names and money, "Calibri" for body text and numbers.
// They resolve to installed faces (Allerta Stencil, Carlito; DejaVu Sans as a last resort).
#include <map>
#include <string>
#include <utility>

#include "platform/Display.h"

namespace tv {

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    // Size of a block of text with '\n' line breaks, in points.
    Vec2 measure(const std::string& text, Font font, float size);
    // The characters of a UTF-8 text that the font has no glyph for (line breaks aside), in
    // the order they come; empty when it can draw them all.
    std::u32string missingGlyphs(const std::string& text, Font font);
    // The engine's font handle for drawing (nullptr when no face could be loaded).
    void* handle(Font font, float size);
    static std::string facePath(Font font);

private:
    std::map<std::pair<int, int>, void*> open_;
    bool ready_ = false;
};

}  // namespace tv
