// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/Assets.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/sdl/SolidFill.h"
#include "platform/sdl/TransformedBlit.h"

namespace tv {

namespace {

constexpr float kScreenW = Platform::kScreenW, kScreenH = Platform::kScreenH;
constexpr int kArcSegments = 8;  // per rounded corner or line join
constexpr float kPi = 3.14159265358979f;

// Where a box's edge at x (in target pixels) lands: the nearest pixel boundary, whichever box
// the edge belongs to, so tiles laid edge to edge share their edge pixel at every zoom and
// offset. Far-off edges are held within int.
constexpr float kFar = 1e6f;  // well beyond any target
int pixelEdge(float x) {
    return static_cast<int>(std::floor(std::clamp(x, -kFar, kFar) + 0.5f));
}

// The pixels a kept scaled copy of a picture drawn `drawn` pixels across has: the size rounded
// up, the same wherever it stands, so its corner at pixelEdge reaches the next tile's.
int scaledSide(float drawn) { return static_cast<int>(std::ceil(std::min(drawn, 2 * kFar) - 1e-3f)); }

// The whole pixels an upright box is copied onto, from where its top left, top right and
// bottom left corners land: each edge rounded by itself.
SDL_Rect uprightPixels(Vec2 p0, Vec2 p1, Vec2 p2) {
    const int x0 = pixelEdge(std::min(p0.x, p1.x)), x1 = pixelEdge(std::max(p0.x, p1.x));
    const int y0 = pixelEdge(std::min(p0.y, p2.y)), y1 = pixelEdge(std::max(p0.y, p2.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect uprightPixels(const Affine& m, Rect local) {
    return uprightPixels(m.apply({local.x, local.y}), m.apply({local.x + local.w, local.y}),
                         m.apply({local.x, local.y + local.h}));
}

bool upright(const Affine& m) { return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f; }

// Where obj is drawn: a camera's layer on whole device pixels.
Affine drawnTransform(const DisplayObject& obj, const Affine& parent) {
    Affine m = obj.localTransform().then(parent);
    if (obj.kind() == DisplayKind::Group && static_cast<const Group&>(obj).drawnOnWholePixels) {
        m.tx = static_cast<float>(pixelEdge(m.tx));
        m.ty = static_cast<float>(pixelEdge(m.ty));
    }
    return m;
}

std::uint8_t alphaByte(float alpha) { return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255)); }

void warnOnce(const std::string& what) {
    static std::set<std::string> warned;  // one line per missing file for the whole run
    if (warned.insert(what).second) SDL_Log("%s", what.c_str());
}

// An ARGB8888 surface whose pixels are all fully opaque.
bool isOpaque(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

template <class T>
std::size_t pixelBytes(const T& texture) {
    return 4 * static_cast<std::size_t>(texture.w) * static_cast<std::size_t>(texture.h);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        std::size_t nl = text.find('\n', from);
        lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos) return lines;
        from = nl + 1;
    }
}

// The outline of a rounded box around the origin, clockwise from the top right corner.
std::vector<Vec2> roundedOutline(float hw, float hh, float radius, int segments) {
    std::vector<Vec2> pts;
    radius = std::clamp(radius, 0.f, std::min(hw, hh));
    const Vec2 centres[4] = {{hw - radius, -hh + radius}, {hw - radius, hh - radius},
                             {-hw + radius, hh - radius}, {-hw + radius, -hh + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi / 2 + corner * kPi / 2;
        for (int i = 0; i <= segments; ++i) {
            float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(std::max(segments, 1));
            pts.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return pts;
}

// What an object draws over in its own units: a box with its stroke, a text with its backing.
Rect shapeBounds(const DisplayObject& obj) {
    if (obj.kind() == DisplayKind::Text) return static_cast<const Text&>(obj).drawnBounds();
    Rect local = obj.localBounds();
    if (obj.kind() != DisplayKind::Rect) return local;
    const float s = static_cast<const RectShape&>(obj).strokeWidth;
    return {local.x - s, local.y - s, local.w + 2 * s, local.h + 2 * s};
}

// Whether the parts together cover every pixel of region: row band by row band, between the
// parts' top and bottom edges. bands and spans are room to work in.
bool coveredBy(const SDL_Rect& region, const std::vector<SDL_Rect>& parts, std::vector<int>& bands,
               std::vector<std::pair<int, int>>& spans) {
    if (parts.empty()) return false;
    const int bottom = region.y + region.h;
    bands.assign(1, region.y);
    for (const SDL_Rect& p : parts)
        for (int y : {p.y, p.y + p.h})
            if (y > region.y && y < bottom) bands.push_back(y);
    std::sort(bands.begin(), bands.end());
    bands.erase(std::unique(bands.begin(), bands.end()), bands.end());
    for (int y : bands) {
        spans.clear();
        for (const SDL_Rect& p : parts)
            if (p.y <= y && y < p.y + p.h) spans.emplace_back(p.x, p.x + p.w);
        std::sort(spans.begin(), spans.end());
        int reach = region.x;
        for (auto [from, to] : spans) {
            if (from > reach) break;
            reach = std::max(reach, to);
        }
        if (reach < region.x + region.w) return false;
    }
    return true;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Assets& assets, Fonts& fonts, SDL_Surface* canvas)
    : sdl_(sdl), assets_(assets), fonts_(fonts), canvas_(canvas) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    forgetPictures();
    for (auto& [key, t] : texts_)
        if (t.texture.tex) SDL_DestroyTexture(t.texture.tex);
}

// Pictures loaded in one language may have words of it on them.
void Renderer::forgetPictures() {
    for (auto& [file, t] : images_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [key, p] : prescaled_)
        if (p.texture.tex) SDL_DestroyTexture(p.texture.tex);
    images_.clear();
    prescaled_.clear();
}

const std::vector<SDL_Rect>& Renderer::draw(const Group& stage) {
    bool whole = redrawAll_;
    redrawAll_ = false;
    if (languageChanges_ != assets_.languageChanges()) {
        forgetPictures();
        languageChanges_ = assets_.languageChanges();
        whole = true;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
        redrawn_ = &none_;
        return none_;
    }
    whole = whole || static_cast<float>(w) != outW_ || static_cast<float>(h) != outH_;
    outW_ = static_cast<float>(w);
    outH_ = static_cast<float>(h);
    textScale_ = pixelsPerPoint(outW_, outH_);
    if (int scale = pictureScaleFor(textScale_); scale != pictureScale_) {
        forgetPictures();  // only one set is ever held
        pictureScale_ = scale;
        whole = true;
    }
    for (const std::string& file : assets_.takePrepared()) imageTexture(file);
    SDL_RenderSetScale(sdl_, 1, 1);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    Affine toPixels{outW_ / kScreenW, 0, 0, outH_ / kScreenH, 0, 0};
    // Under a cover that hides the whole screen (a computer's turn, a hand-over) nothing is
    // drawn: not the battle, and not even the black.
    const DisplayObject* cover = software_ ? lastScreenCover(stage, toPixels, 1) : nullptr;
    items_.swap(lastItems_);
    items_.clear();
    underCover_ = cover != nullptr;
    collect(stage, toPixels, 1, cover);
    // The software renderer's picture stays from one frame to the next: only what changed is
    // drawn again, and only that is presented.
    SDL_Surface* target = screenSurface();
    whole = whole || !target || target != lastTarget_ || target->w != w || target->h != h;
    lastTarget_ = target;
    dirty_.reset(w, h);
    PixelShift pan;
    if (whole) {
        dirty_.addAll();
    } else {
        changes_.match(lastItems_, items_);
        pan = underCover_ ? PixelShift{} : changes_.pan(lastItems_, items_, w, h);
        changes_.mark(lastItems_, items_, pan, dirty_);
        // Moving the picture costs about what drawing the ground again does: only worth it
        // when most of the screen then stays as it is.
        if (!pan.none() && (!markComingIntoView(pan, w, h) || dirty_.wholeScreen() || !scrollPicture(pan, w, h))) {
            pan = {};
            dirty_.addAll();
        }
    }
    redrawn_ = &dirty_.rects();
    groundCovers_.clear();
    if (target && !underCover_)
        for (SDL_Rect cover; groundCovers_.size() < items_.size() && opaqueCover(items_[groundCovers_.size()], cover);)
            groundCovers_.push_back(cover);
    clipped_ = !dirty_.all();
    for (const SDL_Rect& region : *redrawn_) drawRegion(region);
    clipped_ = false;
    if (!whole) keepCopiesOfUndrawn();
    dropUnusedPrescaled();
    dropUndrawnTexts();
    ++frame_;
    if (pan.none()) return *redrawn_;
    wholeScreen_.assign(1, {0, 0, w, h});  // every pixel moved
    return wholeScreen_;
}

// Marks the strips a pan by shift brings into view; false when nothing of the last picture
// stays in view.
bool Renderer::markComingIntoView(PixelShift shift, int w, int h) {
    const int dx = shift.dx, dy = shift.dy;
    if (std::abs(dx) >= w || std::abs(dy) >= h) return false;
    if (dx > 0) dirty_.add({0, 0, dx, h});
    if (dx < 0) dirty_.add({w + dx, 0, -dx, h});
    if (dy > 0) dirty_.add({0, 0, w, dy});
    if (dy < 0) dirty_.add({0, h + dy, w, -dy});
    return true;
}

// The last picture moved by shift, as a pan moved what it shows, row by row within the
// screen's pixels. False (nothing moved) when the pixels can't be reached.
bool Renderer::scrollPicture(PixelShift shift, int w, int h) {
    const int dx = shift.dx, dy = shift.dy;
    return intoScreen([&](SDL_Surface* target) {
        auto row = [&](int y) { return static_cast<Uint8*>(target->pixels) + y * target->pitch; };
        const std::size_t bytes = static_cast<std::size_t>(w - std::abs(dx)) * 4;
        const int from = std::max(-dx, 0) * 4, to = std::max(dx, 0) * 4;
        // Rows are taken before they are written over: from the bottom up when moving down.
        if (dy > 0)
            for (int y = h - 1; y >= dy; --y) std::memmove(row(y) + to, row(y - dy) + from, bytes);
        else
            for (int y = 0; y < h + dy; ++y) std::memmove(row(y) + to, row(y - dy) + from, bytes);
        return true;
    });
}

// The leaves to draw, bottom to top, from the cover that hides the screen (if any) on.
void Renderer::collect(const DisplayObject& obj, const Affine& parent, float parentAlpha, const DisplayObject*& cover) {
    float own = obj.shownAlpha();
    if (own <= 0) return;
    const Affine m = drawnTransform(obj, parent);
    float alpha = parentAlpha * own;
    if (obj.kind() == DisplayKind::Group) {
        for (const ObjectPtr& child : static_cast<const Group&>(obj).children()) collect(*child, m, alpha, cover);
        return;
    }
    if (cover) {  // still under the cover
        if (&obj != cover) return;
        cover = nullptr;
    }
    Rect local = shapeBounds(obj);
    if (offScreen(m, local)) return;
    DrawnItem& item = items_.emplace_back();
    item.obj = &obj;
    item.m = m;
    item.alpha = alpha;
    if (!software_) return;  // the card draws every frame whole: what changed is never asked
    const Texture* words = obj.kind() == DisplayKind::Text ? textTexture(static_cast<const Text&>(obj)) : nullptr;
    item.movesWhole = placeWhole(obj, words, m, local, item.placed);
    if (words && words->tex) local = withTextBlock(*words, local);
    item.look = lookFingerprint(obj);
    item.box = pixelBox(m, local);
}

// Where an item lands in whole pixels, when its pixels depend on nothing else: an upright
// picture, sprite frame or text without a backing, copied pixel for pixel or from a kept
// scaled copy. One that SDL scales as it copies must lie wholly on the screen: cut at an edge,
// it samples from the part kept. Turned pictures, shapes and lines never do: they are sampled
// at their exact place.
bool Renderer::placeWhole(const DisplayObject& obj, const Texture* words, const Affine& m, Rect local, SDL_Rect& placed) {
    if (!upright(m)) return false;
    Rect source{};
    switch (obj.kind()) {
        case DisplayKind::Image: {
            const auto& img = static_cast<const Image&>(obj);
            const Vec2 size = assets_.imageSize(img.file);
            if (size.x == kScreenW && size.y == kScreenH) return false;  // may be drawn as a screen picture
            const Texture& t = imageTexture(img.file);
            if (!t.tex) return false;
            bool flipX = false, flipY = false;
            if (scaledPlacement(t, m, local, placed, flipX, flipY)) return true;
            source = {0, 0, static_cast<float>(t.w), static_cast<float>(t.h)};
            break;
        }
        case DisplayKind::Sprite: {
            const auto& sprite = static_cast<const Sprite&>(obj);
            const Texture& t = imageTexture(sprite.sheet.file);
            if (!t.tex) return false;
            const Rect f = sprite.frameRect();
            source = {f.x * t.density, f.y * t.density, f.w * t.density, f.h * t.density};
            break;
        }
        case DisplayKind::Text: {
            const auto& text = static_cast<const Text&>(obj);
            if ((text.backing.shown && text.backing.alpha > 0) || !words || !words->tex) return false;
            local = textBlock(*words);
            source = {0, 0, static_cast<float>(words->w), static_cast<float>(words->h)};
            break;
        }
        default: return false;
    }
    placed = uprightPixels(m, local);
    const bool plain = static_cast<float>(placed.w) == source.w && static_cast<float>(placed.h) == source.h;
    return plain || (placed.x >= 0 && placed.y >= 0 && static_cast<float>(placed.x + placed.w) <= outW_ &&
                     static_cast<float>(placed.y + placed.h) <= outH_);
}

// A text's box together with its rendered block, as large as that came out.
Rect Renderer::withTextBlock(const Texture& words, Rect box) const {
    const Rect block = textBlock(words);
    const float x0 = std::min(box.x, block.x), y0 = std::min(box.y, block.y);
    return {x0, y0, std::max(box.x + box.w, block.x + block.w) - x0, std::max(box.y + box.h, block.y + block.h) - y0};
}

// Where a text's rendered block lies in its own units, centred on it.
Rect Renderer::textBlock(const Texture& words) const {
    const float w = static_cast<float>(words.w) / textScale_, h = static_cast<float>(words.h) / textScale_;
    return {-w / 2, -h / 2, w, h};
}

// The screen pixels a box under m may touch, with room for smooth edges, rounding and the
// thinnest lines' widening; cut to the screen.
SDL_Rect Renderer::pixelBox(const Affine& m, Rect local) const {
    constexpr int kMargin = 3;
    Vec2 c[4] = {m.apply({local.x, local.y}), m.apply({local.x + local.w, local.y}),
                 m.apply({local.x, local.y + local.h}), m.apply({local.x + local.w, local.y + local.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)))
        return {0, 0, static_cast<int>(outW_), static_cast<int>(outH_)};  // who knows: all of it
    auto edge = [](float v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
    const int left = std::max(edge(std::floor(x0)) - kMargin, 0), top = std::max(edge(std::floor(y0)) - kMargin, 0);
    const int right = std::min(edge(std::ceil(x1)) + kMargin, static_cast<int>(outW_));
    const int bottom = std::min(edge(std::ceil(y1)) + kMargin, static_cast<int>(outH_));
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// One rectangle of the changed region, drawn as a whole frame would draw it there: cleared,
// then every item that reaches into it, each clipped to it.
void Renderer::drawRegion(const SDL_Rect& region) {
    clip_ = region;
    if (clipped_) SDL_RenderSetClipRect(sdl_, &clip_);
    // Where the ground's opaque tiles fill the rectangle, the black under them is never seen.
    const bool onGround = !underCover_ && coveredBy(region, groundCovers_, bands_, spans_);
    if (!underCover_ && !onGround) {
        if (clipped_) fillBlack(clip_);
        else {
            SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
            SDL_RenderClear(sdl_);
        }
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        DrawnItem& item = items_[i];
        if (clipped_ && !SDL_HasIntersection(&item.box, &clip_)) continue;
        if (!item.drawn) {
            item.drawn = true;
            item.copies.clear();
        }
        drawing_ = &item;
        if (onGround && i < groundCovers_.size()) drawGroundTile(item, groundCovers_[i]);
        else drawItem(*item.obj, item.m, item.alpha);
    }
    drawing_ = nullptr;
    if (clipped_) SDL_RenderSetClipRect(sdl_, nullptr);
}

// A tile of the ground drawn where nothing was cleared: should its scaled copy not come about,
// it is drawn as anything else would be, over the black it would have had.
void Renderer::drawGroundTile(const DrawnItem& item, const SDL_Rect& cover) {
    const auto& img = static_cast<const Image&>(*item.obj);
    if (copyPrescaled(img.file, imageTexture(img.file), item.m, img.localBounds(), item.alpha)) return;
    fillBlack(cover);
    drawItem(*item.obj, item.m, item.alpha);
}

void Renderer::fillBlack(const SDL_Rect& box) {
    intoScreen([&](SDL_Surface* target) {
        return SDL_FillRect(target, &box, SDL_MapRGBA(target->format, 0, 0, 0, 255)) == 0;
    });
}

// A kept scaled copy stays while what was drawn from it is on the screen, drawn again or not.
void Renderer::keepCopiesOfUndrawn() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        DrawnItem& item = items_[i];
        const int was = changes_.matched()[i];
        if (item.drawn || was < 0) continue;
        item.copies = std::move(lastItems_[static_cast<std::size_t>(was)].copies);
        for (const std::string& key : item.copies)
            if (auto it = prescaled_.find(key); it != prescaled_.end()) it->second.lastDrawn = frame_;
    }
}

const DisplayObject* Renderer::lastScreenCover(const DisplayObject& obj, const Affine& parent, float parentAlpha) {
    float own = obj.shownAlpha();
    if (own <= 0) return nullptr;
    const Affine m = drawnTransform(obj, parent);
    float alpha = parentAlpha * own;
    if (obj.kind() == DisplayKind::Group) {
        const auto& children = static_cast<const Group&>(obj).children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (const DisplayObject* cover = lastScreenCover(**it, m, alpha)) return cover;
        return nullptr;
    }
    if (obj.kind() != DisplayKind::Image || alphaByte(alpha) != 255 || !coversScreen(m, obj.localBounds())) return nullptr;
    const Texture& t = imageTexture(static_cast<const Image&>(obj).file);
    return t.tex && t.opaque ? &obj : nullptr;
}

// Upright and reaching past every edge however its edges are rounded to pixels, by the plain
// copy and by the kept scaled copy alike.
bool Renderer::coversScreen(const Affine& m, Rect local) const {
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return false;
    Vec2 p0 = m.apply({local.x, local.y}), p1 = m.apply({local.x + local.w, local.y + local.h});
    if (!(std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(p1.x) && std::isfinite(p1.y))) return false;
    const float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y), y1 = std::max(p0.y, p1.y);
    const int left = pixelEdge(x0), top = pixelEdge(y0);
    const int right = std::min(pixelEdge(x1), left + scaledSide(x1 - x0));
    const int bottom = std::min(pixelEdge(y1), top + scaledSide(y1 - y0));
    return left <= 0 && top <= 0 && static_cast<float>(right) >= outW_ && static_cast<float>(bottom) >= outH_;
}

void Renderer::drawItem(const DisplayObject& obj, const Affine& m, float alpha) {
    const Rect local = obj.kind() == DisplayKind::Rect ? shapeBounds(obj) : obj.localBounds();
    switch (obj.kind()) {
        case DisplayKind::Image: {
            const auto& img = static_cast<const Image&>(obj);
            const Texture& t = imageTexture(img.file);
            if (!t.tex) return drawMissing(m, local, alpha);
            if (software_ && (drawScreenPicture(img.file, t, m, local, alpha) || copyPrescaled(img.file, t, m, local, alpha)))
                return;
            drawTexturedBox(t, m, local, {0, 0, static_cast<float>(t.w), static_cast<float>(t.h)}, alpha);
            return;
        }
        case DisplayKind::Sprite: {
            const auto& s = static_cast<const Sprite&>(obj);
            const Texture& t = imageTexture(s.sheet.file);
            if (!t.tex) return drawMissing(m, local, alpha);
            Rect f = s.frameRect();
            drawTexturedBox(t, m, local, {f.x * t.density, f.y * t.density, f.w * t.density, f.h * t.density}, alpha);
            return;
        }
        case DisplayKind::Text: return drawText(static_cast<const Text&>(obj), m, alpha);
        case DisplayKind::Line: return drawLine(static_cast<const Line&>(obj), m, alpha);
        case DisplayKind::Rect: return drawRect(static_cast<const RectShape&>(obj), m, alpha);
        case DisplayKind::Group: return;
    }
}

bool Renderer::offScreen(const Affine& m, Rect r) const {
    Vec2 c[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                 m.apply({r.x + r.w, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return x1 < 0 || y1 < 0 || x0 > outW_ || y0 > outH_;
}

void Renderer::drawTexturedBox(const Texture& t, const Affine& m, Rect local, Rect source, float alpha) {
    SDL_Color tint{255, 255, 255, alphaByte(alpha)};
    SDL_SetTextureBlendMode(t.tex, t.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // A frame of a sheet keeps half a texel off its edges, so smooth sampling never bleeds
    // the neighbouring frame in.
    float inset = source.w < t.w || source.h < t.h ? 0.5f : 0;
    float u0 = (source.x + inset) / t.w, v0 = (source.y + inset) / t.h;
    float u1 = (source.x + source.w - inset) / t.w, v1 = (source.y + source.h - inset) / t.h;
    Vec2 p[4] = {m.apply({local.x, local.y}), m.apply({local.x + local.w, local.y}),
                 m.apply({local.x, local.y + local.h}), m.apply({local.x + local.w, local.y + local.h})};
    SDL_Vertex v[4] = {{{p[0].x, p[0].y}, tint, {u0, v0}},
                       {{p[1].x, p[1].y}, tint, {u1, v0}},
                       {{p[2].x, p[2].y}, tint, {u0, v1}},
                       {{p[3].x, p[3].y}, tint, {u1, v1}}};
    static const int kQuad[6] = {0, 1, 2, 1, 3, 2};
    const bool isUpright = upright(m);
    if (isUpright && software_) return copyUpright(t, p, source, tint.a);
    if (isUpright) {
        if (!clipUprightBox(v)) return;
        SDL_RenderGeometry(sdl_, t.tex, v, 4, kQuad, 6);
        return;
    }
    if (software_ && drawTransformed(t, m, local, source, tint.a)) return;
    if (software_)
        return drawWhole(pixelBox(m, local), [&] { drawInCells(t, m, local, {u0, v0, u1 - u0, v1 - v0}, tint); });
    SDL_RenderGeometry(sdl_, t.tex, v, 4, kQuad, 6);
}

// Upright on the software renderer: a plain or scaled copy of the part of the box inside the
// target. SDL's software triangles go wrong on large boxes (they read outside the picture and
// crash), and its scaled copies of boxes reaching past the target work in buffers of the whole
// box, so the box is cut to the target and copied as a rectangle. Its edges are rounded to
// whole pixels before anything else, each edge by itself: two tiles laid edge to edge share
// an edge, which then lands on the same pixel for both, so no seam opens between them at any
// zoom or camera offset, mirrored or not.
void Renderer::copyUpright(const Texture& t, const Vec2 p[4], Rect source, Uint8 alpha) {
    if (!(std::isfinite(p[0].x) && std::isfinite(p[0].y) && std::isfinite(p[3].x) && std::isfinite(p[3].y))) return;
    const SDL_Rect edges = uprightPixels(p[0], p[1], p[2]);
    const int x0 = edges.x, x1 = edges.x + edges.w, y0 = edges.y, y1 = edges.y + edges.h;
    const bool flipX = p[1].x < p[0].x, flipY = p[2].y < p[0].y;
    const int cx0 = std::max(x0, 0), cx1 = std::min(x1, static_cast<int>(outW_));
    const int cy0 = std::max(y0, 0), cy1 = std::min(y1, static_cast<int>(outH_));
    if (cx0 >= cx1 || cy0 >= cy1) return;
    // The texels under the pixels kept, counted from the side the picture starts on.
    auto texels = [](int c0, int c1, int e0, int e1, bool flipped, float s, float len, int& from, int& count) {
        const float perPixel = len / static_cast<float>(e1 - e0);
        const int a = flipped ? e1 - c1 : c0 - e0, b = flipped ? e1 - c0 : c1 - e0;
        from = static_cast<int>(std::lround(s + static_cast<float>(a) * perPixel));
        count = static_cast<int>(std::lround(s + static_cast<float>(b) * perPixel)) - from;
    };
    SDL_Rect from;
    texels(cx0, cx1, x0, x1, flipX, source.x, source.w, from.x, from.w);
    texels(cy0, cy1, y0, y1, flipY, source.y, source.h, from.y, from.h);
    if (from.w <= 0 || from.h <= 0) return;
    const SDL_Rect to{cx0, cy0, cx1 - cx0, cy1 - cy0};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureAlphaMod(t.tex, alpha);
    if (flip) drawWhole(to, [&] { SDL_RenderCopyEx(sdl_, t.tex, &from, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip)); });
    else if (from.w != to.w || from.h != to.h) drawWhole(to, [&] { SDL_RenderCopy(sdl_, t.tex, &from, &to); });
    else SDL_RenderCopy(sdl_, t.tex, &from, &to);
    SDL_SetTextureAlphaMod(t.tex, 255);  // the other paths give the opacity per vertex
}

// A turned, sheared or mirrored box on the software renderer, sampled straight into the target's
// pixels: no picture is made for it, so a looping sprite's every frame costs only its pixels.
// False when the target's pixels can't be reached (drawn by SDL instead).
bool Renderer::drawTransformed(const Texture& t, const Affine& m, Rect local, Rect source, Uint8 alpha) {
    // A fractional frame (a sheet of 69.333-pixel frames) is cut at the nearest texels.
    int x0 = static_cast<int>(std::lround(source.x)), y0 = static_cast<int>(std::lround(source.y));
    SDL_Rect from{x0, y0, static_cast<int>(std::lround(source.x + source.w)) - x0,
                  static_cast<int>(std::lround(source.y + source.h)) - y0};
    return intoScreenPixels(t, [&](SDL_Surface* target, const PixelsView& picture) {
        return blitTransformed(target, picture, from, m, local, alpha);
    });
}

// Runs draw with the pixels SDL's software renderer draws into (the headless canvas or the
// window's own), locked, once what SDL still holds queued has landed; false (nothing drawn)
// when they can't be reached.
// Within the changed region's rectangle being drawn, when only that is.
bool Renderer::intoScreen(const std::function<bool(SDL_Surface*)>& draw) {
    SDL_Surface* target = screenSurface();
    if (!target) return false;
    SDL_RenderFlush(sdl_);
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    // SDL sets the surface's clip for its own drawing only as it draws, so what it holds now
    // may be a rectangle of an earlier frame: ours is set each time, and SDL's put back.
    SDL_Rect sdlClip;
    SDL_GetClipRect(target, &sdlClip);
    SDL_SetClipRect(target, clipped_ ? &clip_ : nullptr);
    const bool drawn = draw(target);
    SDL_SetClipRect(target, &sdlClip);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return drawn;
}

// The pixels SDL's software renderer draws into, when they can be reached: the headless canvas
// or the window's own.
SDL_Surface* Renderer::screenSurface() const {
    if (!software_ || SDL_GetRenderTarget(sdl_) != nullptr) return nullptr;
    SDL_Surface* target = canvas_;
    if (!target) {
        SDL_Window* window = SDL_RenderGetWindow(sdl_);
        target = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    return target && target->format->BytesPerPixel == 4 ? target : nullptr;
}

// Where SDL's own drawing would come out otherwise when cut (a scaled or mirrored copy picks
// its texels from the part kept), the whole box is drawn, clipped to it alone, and what it
// changed outside the rectangle being drawn is put back as it was.
void Renderer::drawWhole(SDL_Rect box, const std::function<void()>& draw) {
    const SDL_Rect screen{0, 0, static_cast<int>(outW_), static_cast<int>(outH_)};
    if (!clipped_ || contains(clip_, box)) return draw();
    if (!SDL_IntersectRect(&box, &screen, &box)) return;
    std::vector<Uint32>& before = savedPixels_;
    before.resize(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
    auto rowOf = [&](SDL_Surface* target, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
    };
    const bool saved = intoScreen([&](SDL_Surface* target) {
        for (int y = 0; y < box.h; ++y)
            std::copy_n(rowOf(target, box.y + y) + box.x, box.w, before.begin() + y * box.w);
        return true;
    });
    if (!saved) {  // the pixels could not be reached: the next frame draws the whole screen
        redrawAll_ = true;
        return;
    }
    SDL_RenderSetClipRect(sdl_, &box);
    draw();
    SDL_RenderSetClipRect(sdl_, &clip_);
    intoScreen([&](SDL_Surface* target) {
        for (int y = 0; y < box.h; ++y) {
            Uint32* row = rowOf(target, box.y + y);
            const Uint32* was = before.data() + y * box.w;
            const bool inside = box.y + y >= clip_.y && box.y + y < clip_.y + clip_.h;
            const int keepFrom = inside ? std::clamp(clip_.x, box.x, box.x + box.w) : box.x + box.w;
            const int keepTo = inside ? std::clamp(clip_.x + clip_.w, keepFrom, box.x + box.w) : box.x + box.w;
            std::copy(was, was + (keepFrom - box.x), row + box.x);
            std::copy(was + (keepTo - box.x), was + box.w, row + keepTo);
        }
        return true;
    });
}

// The same with the picture's pixels too.
bool Renderer::intoScreenPixels(const Texture& t, const std::function<bool(SDL_Surface*, const PixelsView&)>& draw) {
    if (!t.readable) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.tex, nullptr, &pixels, &pitch) != 0) return false;
    const bool drawn = intoScreen([&](SDL_Surface* target) {
        return draw(target, {static_cast<const Uint32*>(pixels), pitch, t.w, t.h});
    });
    SDL_UnlockTexture(t.tex);
    return drawn;
}

// A sheared or very large turned box on the software renderer, as triangles small enough for
// SDL to fill correctly. Each cell is a fan of four triangles round its centre: two triangles
// making an upright box would be taken for a plain copy, which loses a quarter turn.
void Renderer::drawInCells(const Texture& t, const Affine& m, Rect local, Rect uv, SDL_Color tint) {
    constexpr float kCellPixels = 256;
    float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    int nx = std::clamp(static_cast<int>(std::ceil(local.w * sx / kCellPixels)), 1, 64);
    int ny = std::clamp(static_cast<int>(std::ceil(local.h * sy / kCellPixels)), 1, 64);
    static const int kFan[12] = {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0};
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            Rect cell{local.x + local.w * i / nx, local.y + local.h * j / ny, local.w / nx, local.h / ny};
            if (offScreen(m, cell)) continue;
            float u0 = uv.x + uv.w * i / nx, u1 = uv.x + uv.w * (i + 1) / nx;
            float v0 = uv.y + uv.h * j / ny, v1 = uv.y + uv.h * (j + 1) / ny;
            Vec2 c = m.apply({cell.x + cell.w / 2, cell.y + cell.h / 2});
            Vec2 p[4] = {m.apply({cell.x, cell.y}), m.apply({cell.x + cell.w, cell.y}),
                         m.apply({cell.x, cell.y + cell.h}), m.apply({cell.x + cell.w, cell.y + cell.h})};
            SDL_Vertex fan[5] = {{{p[0].x, p[0].y}, tint, {u0, v0}},
                                 {{p[1].x, p[1].y}, tint, {u1, v0}},
                                 {{p[2].x, p[2].y}, tint, {u0, v1}},
                                 {{p[3].x, p[3].y}, tint, {u1, v1}},
                                 {{c.x, c.y}, tint, {(u0 + u1) / 2, (v0 + v1) / 2}}};
            SDL_RenderGeometry(sdl_, t.tex, fan, 5, kFan, 12);
        }
}

// A picture the size of the screen (a cover, a menu's background), opaque and upright, is
// sampled straight into the screen's pixels at whatever size it is drawn: it shows in few
// frames, and a kept scaled copy of it would be as large as the screen (8 MB at 1920 x 1080)
// and cost its making in the frame it first shows. False when it does not qualify.
bool Renderer::drawScreenPicture(const std::string& file, const Texture& t, const Affine& m, Rect local, float alpha) {
    const Vec2 size = assets_.imageSize(file);
    if (size.x != kScreenW || size.y != kScreenH || !t.opaque || alphaByte(alpha) != 255) return false;
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f || m.a <= 0 || m.d <= 0) return false;
    // Within two pixels of its own size (a 3x picture is 2562 pixels wide, a 2560 x 1440
    // screen 2560): copied as it is from its corner, the last columns falling off the edge.
    const float overW = static_cast<float>(t.w) - local.w * m.a, overH = static_cast<float>(t.h) - local.h * m.d;
    if (overW > -0.5f && overW < 2.5f && overH > -0.5f && overH < 2.5f) {
        const Vec2 corner = m.apply({local.x, local.y});
        return intoScreenPixels(t, [&](SDL_Surface* target, const PixelsView& picture) {
            return copyMirrored(target, picture, pixelEdge(corner.x), pixelEdge(corner.y), false, false);
        });
    }
    return intoScreenPixels(t, [&](SDL_Surface* target, const PixelsView& picture) {
        return blitTransformed(target, picture, {0, 0, t.w, t.h}, m, local, 255, Edges::Held);
    });
}

// An upright picture drawn at another size than its own, or mirrored: the software renderer
// scales every copy afresh, slower by far than a plain copy, so the scaled picture is kept.
// Its size is the drawn size rounded up, the same wherever it stands, and its corner the
// nearest pixel: tiles laid edge to edge still leave no gap between them. False (nothing
// drawn) when the box does not qualify.
bool Renderer::copyPrescaled(const std::string& file, const Texture& t, const Affine& m, Rect local, float alpha) {
    SDL_Rect to;
    bool flipX = false, flipY = false;
    if (!scaledPlacement(t, m, local, to, flipX, flipY)) return false;
    const int left = to.x, top = to.y, w = to.w, h = to.h;
    Uint8 a = alphaByte(alpha);
    // An opaque picture is copied row by row straight into the target's pixels, mirrored (the
    // ground's every other column) by copying backwards from the one upright copy: a
    // screen-sized tile is not kept twice, and no blit converts what needs no converting.
    const bool opaque = t.opaque && a == 255, mirrored = opaque && (flipX || flipY);
    const Texture* scaled = mirrored && w == t.w && h == t.h ? &t : prescaledTexture(file, t, w, h, flipX && !opaque, flipY && !opaque);
    if (!scaled) return false;
    if (opaque && intoScreenPixels(*scaled, [&](SDL_Surface* target, const PixelsView& picture) {
            return copyMirrored(target, picture, left, top, flipX, flipY);
        }))
        return true;
    if (mirrored && !(scaled = prescaledTexture(file, t, w, h, flipX, flipY))) return false;
    SDL_SetTextureBlendMode(scaled->tex, scaled->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(scaled->tex, a);
    SDL_RenderCopy(sdl_, scaled->tex, nullptr, &to);
    return true;
}

// Where an upright picture drawn at another size than its own, or mirrored, lands in whole
// pixels (to), when a kept scaled copy of it is how it is drawn.
bool Renderer::scaledPlacement(const Texture& t, const Affine& m, Rect local, SDL_Rect& to, bool& flipX, bool& flipY) const {
    constexpr int kMinArea = 16 * 16;  // smaller pictures scale fast enough
    // A ground tile at zoom 1 on a 2560 x 1440 screen is 2560 pixels a side: SDL scales a copy
    // of that size afresh in every frame, so it is kept too (26 MB), and only larger ones not.
    constexpr int kMaxSide = 4096;
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return false;
    Vec2 p0 = m.apply({local.x, local.y}), p1 = m.apply({local.x + local.w, local.y + local.h});
    float drawnW = std::fabs(p1.x - p0.x), drawnH = std::fabs(p1.y - p0.y);
    if (!(drawnW <= kMaxSide && drawnH <= kMaxSide)) return false;
    to = {pixelEdge(std::min(p0.x, p1.x)), pixelEdge(std::min(p0.y, p1.y)), scaledSide(drawnW), scaledSide(drawnH)};
    flipX = p1.x < p0.x;
    flipY = p1.y < p0.y;
    if (to.w * to.h < kMinArea) return false;
    return !(to.w == t.w && to.h == t.h && !flipX && !flipY);  // else a plain copy already
}

// The rectangle an item fills with opaque pixels, every one of it: an opaque picture drawn at
// full opacity from a kept scaled copy (a ground tile). False for anything else.
bool Renderer::opaqueCover(const DrawnItem& item, SDL_Rect& to) {
    if (item.obj->kind() != DisplayKind::Image || alphaByte(item.alpha) != 255) return false;
    const auto& img = static_cast<const Image&>(*item.obj);
    const Vec2 size = assets_.imageSize(img.file);
    if (size.x == kScreenW && size.y == kScreenH) return false;  // may be drawn as a screen picture
    const Texture& t = imageTexture(img.file);
    bool flipX = false, flipY = false;
    return t.tex && t.readable && t.opaque && scaledPlacement(t, item.m, img.localBounds(), to, flipX, flipY);
}

// The picture scaled (and mirrored) to w x h, kept under its size: sampled smoothly from the
// picture's own pixels, its edges as solid as the picture's.
const Renderer::Texture* Renderer::prescaledTexture(const std::string& file, const Texture& t, int w, int h,
                                                    bool flipX, bool flipY) {
    std::string key = file + '|' + std::to_string(w) + 'x' + std::to_string(h) + (flipX ? "|h" : "") + (flipY ? "|v" : "");
    auto it = prescaled_.find(key);
    if (it == prescaled_.end()) {
        Texture made = scaledCopy(t, w, h, flipX, flipY);
        if (!made.tex) return nullptr;
        it = prescaled_.emplace(key, Prescaled{made, frame_}).first;
    }
    it->second.lastDrawn = frame_;
    if (drawing_) drawing_->copies.push_back(key);
    return &it->second.texture;
}

// Scaled straight into the new texture's own pixels: a screen-sized copy (a turn's cover) is
// neither made twice nor copied over, at the moment it first shows.
Renderer::Texture Renderer::scaledCopy(const Texture& t, int w, int h, bool flipX, bool flipY) {
    if (!t.readable) return {};
    Texture made;
    made.w = w;
    made.h = h;
    made.tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!made.tex) return {};
    bool drawn = false;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(t.tex, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(made.tex, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(from, t.w, t.h, 32, fromPitch, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, SDL_PIXELFORMAT_ARGB8888);
            // SDL's own smooth stretch of plain pixels, then mirrored by hand: its mirrored
            // copies miss a row at the edge.
            drawn = picture && scaled && SDL_SoftStretchLinear(picture, nullptr, scaled, nullptr) == 0;
            if (drawn) mirrorInPlace(scaled, flipX, flipY);
            SDL_FreeSurface(picture);
            SDL_FreeSurface(scaled);
            SDL_UnlockTexture(made.tex);
        }
        SDL_UnlockTexture(t.tex);
    }
    if (!drawn) {
        SDL_DestroyTexture(made.tex);
        return {};
    }
    ++texturesMade_;
    made.readable = true;
    made.opaque = t.opaque;
    SDL_SetTextureBlendMode(made.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.tex, SDL_ScaleModeLinear);
    return made;
}

void Renderer::dropUnusedPrescaled() {
    for (auto it = prescaled_.begin(); it != prescaled_.end();) {
        if (it->second.lastDrawn + 1 >= frame_) {
            ++it;
            continue;
        }
        if (it->second.texture.tex) SDL_DestroyTexture(it->second.texture.tex);
        it = prescaled_.erase(it);
    }
}

// v is an upright box: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right (before any
// flip). Cuts it to the target, moving the texture coordinates with the edges; false when
// nothing is left.
bool Renderer::clipUprightBox(SDL_Vertex v[4]) const {
    auto clipAxis = [](float& p0, float& p1, float& t0, float& t1, float limit) {
        bool flipped = p1 < p0;
        if (flipped) { std::swap(p0, p1); std::swap(t0, t1); }
        float len = p1 - p0;
        if (len <= 0 || p1 <= 0 || p0 >= limit) return false;
        if (p0 < 0) { t0 += (t1 - t0) * (-p0 / len); p0 = 0; }
        if (p1 > limit) { t1 -= (t1 - t0) * ((p1 - limit) / (p1 - p0)); p1 = limit; }
        if (flipped) { std::swap(p0, p1); std::swap(t0, t1); }
        return true;
    };
    float x0 = v[0].position.x, x1 = v[1].position.x, u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x;
    float y0 = v[0].position.y, y1 = v[2].position.y, w0 = v[0].tex_coord.y, w1 = v[2].tex_coord.y;
    if (!clipAxis(x0, x1, u0, u1, static_cast<float>(outW_)) || !clipAxis(y0, y1, w0, w1, static_cast<float>(outH_)))
        return false;
    v[0].position = {x0, y0}; v[0].tex_coord = {u0, w0};
    v[1].position = {x1, y0}; v[1].tex_coord = {u1, w0};
    v[2].position = {x0, y1}; v[2].tex_coord = {u0, w1};
    v[3].position = {x1, y1}; v[3].tex_coord = {u1, w1};
    return true;
}

void Renderer::drawMissing(const Affine& m, Rect local, float alpha) {
    std::vector<Vec2> pts = {{local.x, local.y}, {local.x + local.w, local.y}, {local.x, local.y + local.h},
                             {local.x + local.w, local.y + local.h}};
    drawTriangles(pts, {0, 1, 2, 1, 3, 2}, m, {255, 0, 255}, alpha);
}

void Renderer::drawTriangles(const std::vector<Vec2>& points, const std::vector<int>& indices, const Affine& m,
                             Color color, float alpha) {
    if (points.empty() || indices.empty()) return;
    SDL_Color c{color.r, color.g, color.b, alphaByte(alpha)};
    std::vector<Vec2> onScreen;
    onScreen.reserve(points.size());
    for (Vec2 p : points) onScreen.push_back(m.apply(p));
    if (intoScreen([&](SDL_Surface* target) { return fillTriangles(target, onScreen, indices, c); })) return;
    std::vector<SDL_Vertex> verts;
    verts.reserve(points.size());
    for (Vec2 s : onScreen) verts.push_back({{s.x, s.y}, c, {0, 0}});
    SDL_RenderGeometry(sdl_, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Renderer::drawText(const Text& text, const Affine& m, float alpha) {
    const TextBacking& b = text.backing;
    if (b.shown && b.alpha > 0) {
        const Rect box = text.drawnBounds();
        const Affine centred = Affine::of(box.x + box.w / 2, box.y + box.h / 2, 0, 1, 1).then(m);
        fillRounded(box.w / 2, box.h / 2, b.cornerRadius, centred, b.fill, alpha * b.alpha);
    }
    const Texture* t = textTexture(text);
    if (!t || !t->tex) return;
    // Rendered at the size it is shown at, the block of text is drawn pixel for pixel (its box
    // is the measured size, give or take the rounding of the font's size at this scale).
    drawTexturedBox(*t, m, textBlock(*t), {0, 0, static_cast<float>(t->w), static_cast<float>(t->h)}, alpha);
}

void Renderer::drawLine(const Line& line, const Affine& m, float alpha) {
    const auto& pts = line.points;
    if (pts.size() < 2) return;
    // At least one pixel wide, whatever the zoom, so thin lines never vanish.
    float pixelsPerUnit = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    float half = line.strokeWidth / 2;
    if (pixelsPerUnit > 0 && line.strokeWidth * pixelsPerUnit < 1) half = 0.5f / pixelsPerUnit;
    std::vector<Vec2> verts;
    std::vector<int> idx;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[i + 1];
        float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0) continue;
        float nx = -dy / len * half, ny = dx / len * half;
        int base = static_cast<int>(verts.size());
        verts.insert(verts.end(), {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {  // round joins where segments meet
        int centre = static_cast<int>(verts.size());
        verts.push_back(pts[i]);
        for (int k = 0; k < 2 * kArcSegments; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / (2 * kArcSegments);
            verts.push_back({pts[i].x + half * std::cos(a), pts[i].y + half * std::sin(a)});
            int next = k + 1 < 2 * kArcSegments ? centre + 2 + k : centre + 1;
            idx.insert(idx.end(), {centre, centre + 1 + k, next});
        }
    }
    drawTriangles(verts, idx, m, line.color, alpha);
}

void Renderer::fillRounded(float hw, float hh, float radius, const Affine& m, Color color, float alpha) {
    std::vector<Vec2> pts = roundedOutline(hw, hh, radius, radius > 0 ? kArcSegments : 0);
    std::vector<int> idx;
    int n = static_cast<int>(pts.size());
    pts.push_back({0, 0});
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {n, i, (i + 1) % n});
    drawTriangles(pts, idx, m, color, alpha);
}

void Renderer::drawRect(const RectShape& rect, const Affine& m, float alpha) {
    float hw = rect.w / 2, hh = rect.h / 2;
    int segments = rect.cornerRadius > 0 ? kArcSegments : 0;
    if (rect.fillAlpha > 0) fillRounded(hw, hh, rect.cornerRadius, m, rect.fill, alpha * rect.fillAlpha);
    if (rect.strokeWidth > 0) {
        float s = rect.strokeWidth / 2;
        std::vector<Vec2> outer = roundedOutline(hw + s, hh + s, rect.cornerRadius + s, segments);
        std::vector<Vec2> inner = roundedOutline(std::max(0.f, hw - s), std::max(0.f, hh - s),
                                                 std::max(0.f, rect.cornerRadius - s), segments);
        int n = static_cast<int>(outer.size());
        std::vector<Vec2> pts = outer;
        pts.insert(pts.end(), inner.begin(), inner.end());
        std::vector<int> idx;
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            idx.insert(idx.end(), {i, j, n + i, j, n + j, n + i});
        }
        drawTriangles(pts, idx, m, rect.stroke, alpha);
    }
}

const Renderer::Texture& Renderer::imageTexture(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    Texture t;
    std::string path = assets_.drawnPath(file, pictureScale_).string();
    if (!assets_.loadable(file)) {  // its header already told: never decode a damaged picture
        warnOnce("picture not drawn: " + path + " (missing or damaged)");
        return images_[file] = t;
    }
    SDL_Surface* loaded = early_ ? early_->take(path) : nullptr;
    if (!loaded) loaded = IMG_Load(path.c_str());
    if (loaded) {
        // In the headless canvas's own format, with an alpha channel whatever the file holds:
        // copies and blends there need no conversion on the way.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (surface) {
            t = makeTexture(surface);
            t.opaque = isOpaque(surface);
            SDL_FreeSurface(surface);
        }
    }
    if (t.tex) {
        t.density = static_cast<float>(t.w) / assets_.imageSize(file).x;
        SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    } else {
        warnOnce("picture not drawn: " + path + " (" + SDL_GetError() + ")");
    }
    return images_[file] = t;
}

// On the software renderer a picture's pixels stay readable (a streaming texture is its own
// pixels there), for drawing it turned without making anything.
Renderer::Texture Renderer::makeTexture(SDL_Surface* argb) {
    Texture t;
    t.w = argb->w;
    t.h = argb->h;
    if (software_) {
        t.tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, t.w, t.h);
        if (t.tex && SDL_UpdateTexture(t.tex, nullptr, argb->pixels, argb->pitch) != 0) {
            SDL_DestroyTexture(t.tex);
            t.tex = nullptr;
        }
        t.readable = t.tex != nullptr;
    }
    if (!t.tex) t.tex = SDL_CreateTextureFromSurface(sdl_, argb);
    if (t.tex) ++texturesMade_;
    return t;
}

const Renderer::Texture* Renderer::textTexture(const Text& text) {
    if (text.text().empty()) return nullptr;
    Color c = text.color;
    const float pixelSize = text.fontSize * textScale_;
    std::string key = std::to_string(static_cast<int>(text.font)) + '|' + std::to_string(std::lround(pixelSize)) +
                      '|' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + '|' +
                      std::to_string(static_cast<int>(text.align)) + '|' + text.text();
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        textOrder_.splice(textOrder_.begin(), textOrder_, it->second.lru);
        it->second.lastDrawn = frame_;
        return &it->second.texture;
    }
    Texture t = renderTextBlock(text, pixelSize);
    textOrder_.push_front(key);
    CachedText& entry = texts_[key];
    entry = {t, textOrder_.begin(), frame_};
    textBytes_ += pixelBytes(t);
    // Drop the least recently drawn; on a large screen texts are large, so bytes count too.
    while (texts_.size() > kTextCacheSize || (textBytes_ > kTextCacheBytes && texts_.size() > 1))
        dropText(texts_.find(textOrder_.back()));
    return &entry.texture;
}

void Renderer::dropText(std::unordered_map<std::string, CachedText>::iterator text) {
    textBytes_ -= pixelBytes(text->second.texture);
    if (text->second.texture.tex) SDL_DestroyTexture(text->second.texture.tex);
    textOrder_.erase(text->second.lru);
    texts_.erase(text);
}

void Renderer::dropUndrawnTexts() {
    while (!textOrder_.empty()) {
        auto oldest = texts_.find(textOrder_.back());
        if (oldest->second.lastDrawn + kTextKeepFrames >= frame_) return;
        dropText(oldest);
    }
}

Renderer::Texture Renderer::renderTextBlock(const Text& text, float pixelSize) {
    auto* font = static_cast<TTF_Font*>(fonts_.handle(text.font, pixelSize));
    if (!font) return {};
    std::vector<std::string> lines = splitLines(text.text());
    SDL_Color colour{text.color.r, text.color.g, text.color.b, 255};
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const auto& line : lines) {
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), colour);
        rendered.push_back(s);
        if (s) width = std::max(width, s->w);
    }
    int skip = TTF_FontLineSkip(font);
    int height = skip * static_cast<int>(lines.size());
    Texture t;
    SDL_Surface* block = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                                   : nullptr;
    if (block) {
        SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, colour.r, colour.g, colour.b, 0));
        for (std::size_t i = 0; i < rendered.size(); ++i) {
            SDL_Surface* s = rendered[i];
            if (!s) continue;
            int x = text.align == Text::Align::Left ? 0
                    : text.align == Text::Align::Right ? width - s->w
                                                       : (width - s->w) / 2;
            SDL_Rect to{x, static_cast<int>(i) * skip, s->w, s->h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // copy the glyph coverage as it is
            SDL_BlitSurface(s, nullptr, block, &to);
        }
        t = makeTexture(block);
        if (t.tex) {
            SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
        }
        SDL_FreeSurface(block);
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    return t;
}

}  // namespace tv
