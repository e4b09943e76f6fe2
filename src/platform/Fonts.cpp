// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace tv {

namespace {

// Turns a font choice and size into an open SDL_ttf face and measures text with it. handle() finds
// the face's path through facePath(), opens it once per font and whole point size, and keeps the
// result in open_ until the destructor; measure() and missingGlyphs() both get their face from it.
// Without a usable face, measuring falls back to an estimate.
const char* const kFallbackFaces[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};

// The order of the paths is the order of preference, with the shared fallback faces tried last; an
// empty string means none is installed.
std::string firstExisting(std::initializer_list<const char*> paths) {
    std::error_code ec;
    for (const char* p : paths)
        if (std::filesystem::is_regular_file(p, ec)) return p;
    for (const char* p : kFallbackFaces)
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

// Sizes that round to the same whole number share one open face: 19.6 and 20.2 both give 20.
// Anything smaller becomes 1.
int pointSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The lines of a block, split at '\n' (a trailing break makes an empty last line).
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        std::size_t nl = text.find('\n', from);
        lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return lines;
}

// The code points of a UTF-8 text; a broken sequence gives U+FFFD.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // can't start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1f : extra == 2 ? c & 0x0f : c & 0x07;
        bool whole = extra >= 0 && i + extra < text.size();
        for (int k = 1; whole && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            whole = (next >> 6) == 2;
            // Each continuation byte adds six bits: for C3 A9, 0x03 shifted by six and joined with
            // 0x29 gives U+00E9.
            cp = cp << 6 | (next & 0x3f);
        }
        out += whole ? cp : U'\uFFFD';
        // After a broken sequence just one byte is skipped, so a valid character right behind it
        // is still found.
        i += whole ? extra + 1 : 1;
    }
    return out;
}

}  // namespace

Fonts::Fonts() {
    ready_ = TTF_Init() == 0;  // counted: each Fonts holds one reference, released in ~Fonts
}

Fonts::~Fonts() {
    // Faces must be closed before TTF_Quit(); entries remembered as failures are null and are
    // skipped.
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    open_.clear();
    if (ready_) TTF_Quit();
}

std::string Fonts::facePath(Font font) {
    if (font == Font::Stencil)
        return firstExisting({"/usr/share/fonts/opentype/allerta/allerta_stencil.otf",
                              "/usr/share/fonts/truetype/allerta/allerta_stencil.otf",
                              "/usr/local/share/fonts/allerta_stencil.otf"});
    return firstExisting({"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
                          "/usr/share/fonts/crosextra/Carlito-Regular.ttf",
                          "/usr/share/fonts/TTF/Carlito-Regular.ttf",
                          "/usr/local/share/fonts/Carlito-Regular.ttf"});
}

void* Fonts::handle(Font font, float size) {
    if (!ready_) return nullptr;
    auto key = std::make_pair(static_cast<int>(font), pointSize(size));
    auto it = open_.find(key);
    // May return null for a face that failed before, without trying the disk again.
    if (it != open_.end()) return it->second;
    std::string path = facePath(font);
    TTF_Font* opened = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), key.second);
    if (!opened) SDL_Log("no font face for %s (%s)", fontName(font), path.empty() ? "none installed" : TTF_GetError());
    open_[key] = opened;  // a failure is remembered too, and reported once
    return opened;
}

// Repeated characters are reported each time they occur. With no face loaded, everything but line
// breaks counts as missing.
std::u32string Fonts::missingGlyphs(const std::string& text, Font font) {
    std::u32string missing;
    auto* face = static_cast<TTF_Font*>(handle(font, 20));
    for (char32_t c : codePoints(text))
        if (c != U'\n' && (!face || !TTF_GlyphIsProvided32(face, c))) missing += c;
    return missing;
}

Vec2 Fonts::measure(const std::string& text, Font font, float size) {
    std::vector<std::string> lines = linesOf(text);
    auto* face = static_cast<TTF_Font*>(handle(font, size));
    if (!face) {  // no face installed: a rough guess keeps layouts sane
        std::size_t longest = 0;
        // Counts bytes, not characters, so accented text is guessed wider. "AB\nCDE" at size 20
        // gives 0.55 * 20 * 3 = 33 by 1.2 * 20 * 2 = 48.
        for (const auto& l : lines) longest = std::max(longest, l.size());
        float pts = static_cast<float>(pointSize(size));
        return {0.55f * pts * static_cast<float>(longest), 1.2f * pts * static_cast<float>(lines.size())};
    }
    int widest = 0;
    for (const auto& l : lines) {
        int w = 0, h = 0;
        // Empty lines add no width, but they still count towards the height below.
        if (!l.empty() && TTF_SizeUTF8(face, l.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    return {static_cast<float>(widest), static_cast<float>(TTF_FontLineSkip(face) * static_cast<int>(lines.size()))};
}

}  // namespace tv
