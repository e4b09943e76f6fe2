// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/Assets.h"
#include "platform/Fonts.h"

namespace tv {

namespace {

constexpr float kScreenW = 854, kScreenH = 480;
constexpr int kArcSegments = 8;  // per rounded corner or line join
constexpr float kPi = 3.14159265358979f;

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

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Assets& assets, Fonts& fonts) : sdl_(sdl), assets_(assets), fonts_(fonts) {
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

void Renderer::draw(const Group& stage) {
    if (languageChanges_ != assets_.languageChanges()) {
        forgetPictures();
        languageChanges_ = assets_.languageChanges();
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    outW_ = static_cast<float>(w);
    outH_ = static_cast<float>(h);
    SDL_RenderSetScale(sdl_, 1, 1);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    Affine toPixels{outW_ / kScreenW, 0, 0, outH_ / kScreenH, 0, 0};
    drawObject(stage, toPixels, 1);
    dropUnusedPrescaled();
    ++frame_;
}

void Renderer::drawObject(const DisplayObject& obj, const Affine& parent, float parentAlpha) {
    float own = obj.shownAlpha();
    if (own <= 0) return;
    Affine m = obj.localTransform().then(parent);
    float alpha = parentAlpha * own;
    if (obj.kind() == DisplayKind::Group) {
        for (const ObjectPtr& child : static_cast<const Group&>(obj).children()) drawObject(*child, m, alpha);
        return;
    }
    Rect local = obj.localBounds();
    if (obj.kind() == DisplayKind::Rect) {
        float s = static_cast<const RectShape&>(obj).strokeWidth;
        local = {local.x - s, local.y - s, local.w + 2 * s, local.h + 2 * s};
    }
    if (offScreen(m, obj.kind() == DisplayKind::Text ? static_cast<const Text&>(obj).drawnBounds() : local)) return;
    switch (obj.kind()) {
        case DisplayKind::Image: {
            const auto& img = static_cast<const Image&>(obj);
            const Texture& t = imageTexture(img.file);
            if (!t.tex) return drawMissing(m, local, alpha);
            if (software_ && copyPrescaled(img.file, t, m, local, alpha)) return;
            drawTexturedBox(t, m, local, {0, 0, static_cast<float>(t.w), static_cast<float>(t.h)}, alpha, true);
            return;
        }
        case DisplayKind::Sprite: {
            const auto& s = static_cast<const Sprite&>(obj);
            const Texture& t = imageTexture(s.sheet.file);
            if (!t.tex) return drawMissing(m, local, alpha);
            drawTexturedBox(t, m, local, s.frameRect(), alpha, true);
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

void Renderer::drawTexturedBox(const Texture& t, const Affine& m, Rect local, Rect source, float alpha,
                               bool lasting) {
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
    const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    if (upright && software_) return copyUpright(t, p, source, tint.a);
    if (upright) {
        if (!clipUprightBox(v)) return;
        SDL_RenderGeometry(sdl_, t.tex, v, 4, kQuad, 6);
        return;
    }
    if (copyTurned(t, m, local, source, tint.a, lasting)) return;
    if (software_) return drawInCells(t, m, local, {u0, v0, u1 - u0, v1 - v0}, tint);
    SDL_RenderGeometry(sdl_, t.tex, v, 4, kQuad, 6);
}

// Upright on the software renderer: a plain or scaled copy of the part of the box inside the
// target. SDL's software triangles go wrong on large boxes (they read outside the picture and
// crash), and its scaled copies of boxes reaching past the target work in buffers of the whole
// box, so the box is cut to the target and copied as a rectangle.
void Renderer::copyUpright(const Texture& t, const Vec2 p[4], Rect source, Uint8 alpha) {
    // Texture coordinates in texels, so that the cut lands on the picture's own pixels.
    float s0 = source.x, s1 = source.x + source.w, t0 = source.y, t1 = source.y + source.h;
    SDL_Vertex v[4] = {{{p[0].x, p[0].y}, {}, {s0, t0}},
                       {{p[1].x, p[1].y}, {}, {s1, t0}},
                       {{p[2].x, p[2].y}, {}, {s0, t1}},
                       {{p[3].x, p[3].y}, {}, {s1, t1}}};
    if (!clipUprightBox(v)) return;
    float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[2].position.y;
    s0 = v[0].tex_coord.x, s1 = v[1].tex_coord.x, t0 = v[0].tex_coord.y, t1 = v[2].tex_coord.y;
    int left = static_cast<int>(std::lround(std::min(s0, s1))), top = static_cast<int>(std::lround(std::min(t0, t1)));
    SDL_Rect from{left, top, static_cast<int>(std::lround(std::max(s0, s1))) - left,
                  static_cast<int>(std::lround(std::max(t0, t1))) - top};
    if (from.w <= 0 || from.h <= 0) return;
    SDL_FRect to{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    int flip = (x1 < x0 ? SDL_FLIP_HORIZONTAL : 0) | (y1 < y0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureAlphaMod(t.tex, alpha);
    if (flip) SDL_RenderCopyExF(sdl_, t.tex, &from, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopyF(sdl_, t.tex, &from, &to);
    SDL_SetTextureAlphaMod(t.tex, 255);  // the other paths give the opacity per vertex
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

// A turned box that is not sheared, from whole texels of the texture, as one turned copy:
// SDL's software renderer turns a picture far faster than it fills blended triangles, and
// samples it smoothly. There, a picture that lasts (not a text) is turned once into a picture
// of its own, kept while it is drawn the same way, and then only copied: trees and units at
// rest cost a plain copy a frame. False (nothing drawn) when the box does not qualify.
bool Renderer::copyTurned(const Texture& t, const Affine& m, Rect local, Rect source, Uint8 alpha, bool lasting) {
    constexpr float kMaxSide = 1024;  // the copy is turned in a buffer of its full size
    float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (sx <= 0 || sy <= 0 || std::fabs(m.a * m.c + m.b * m.d) > 1e-4f * sx * sy) return false;
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
    if (!whole(source.x) || !whole(source.y) || !whole(source.w) || !whole(source.h)) return false;
    float w = local.w * sx, h = local.h * sy;
    if (w > kMaxSide || h > kMaxSide) return false;
    Vec2 centre = m.apply({local.x + local.w / 2, local.y + local.h / 2});
    // The local y axis lands on (-sin, cos) of the turn, mirrored or not.
    double angle = std::atan2(-m.c, m.d) * 180.0 / kPi;
    SDL_RendererFlip flip = m.a * m.d - m.b * m.c < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    SDL_Rect from{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                  static_cast<int>(std::lround(source.w)), static_cast<int>(std::lround(source.h))};
    if (software_ && lasting && copyTurnedOnce(t, from, w, h, angle, flip, centre, alpha)) return true;
    SDL_FRect to{centre.x - w / 2, centre.y - h / 2, w, h};
    SDL_SetTextureAlphaMod(t.tex, alpha);
    SDL_RenderCopyExF(sdl_, t.tex, &from, &to, angle, nullptr, flip);
    SDL_SetTextureAlphaMod(t.tex, 255);  // the other paths give the opacity per vertex
    return true;
}

bool Renderer::copyTurnedOnce(const Texture& t, SDL_Rect from, float w, float h, double angle, SDL_RendererFlip flip,
                              Vec2 centre, Uint8 alpha) {
    int iw = std::max(1, static_cast<int>(std::lround(w))), ih = std::max(1, static_cast<int>(std::lround(h)));
    double rad = angle * kPi / 180.0, c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    int bw = static_cast<int>(std::ceil(iw * c + ih * s)) + 2, bh = static_cast<int>(std::ceil(iw * s + ih * c)) + 2;
    char key[160];
    std::snprintf(key, sizeof key, "%p|%d,%d,%d,%d|%dx%d|%.4f|%d", static_cast<void*>(t.tex), from.x, from.y, from.w,
                  from.h, iw, ih, angle, static_cast<int>(flip));
    const Texture* turned = cachedCopy(key, t, bw, bh, false, [&] {
        SDL_Rect to{(bw - iw) / 2, (bh - ih) / 2, iw, ih};
        SDL_RenderCopyEx(sdl_, t.tex, &from, &to, angle, nullptr, flip);
    });
    if (!turned) return false;
    SDL_SetTextureBlendMode(turned->tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(turned->tex, alpha);
    SDL_Rect to{static_cast<int>(std::lround(centre.x - bw / 2.0f)), static_cast<int>(std::lround(centre.y - bh / 2.0f)), bw,
                bh};
    SDL_RenderCopy(sdl_, turned->tex, nullptr, &to);
    return true;
}

// An upright picture drawn at another size than its own, or mirrored: the software renderer
// scales every copy afresh, slower by far than a plain copy, so the scaled picture is kept.
// Its size is the drawn size rounded up, the same wherever it stands, and its corner the
// nearest pixel: tiles laid edge to edge still leave no gap between them. False (nothing
// drawn) when the box does not qualify.
bool Renderer::copyPrescaled(const std::string& file, const Texture& t, const Affine& m, Rect local, float alpha) {
    constexpr int kMinArea = 16 * 16;  // smaller pictures scale fast enough
    constexpr int kMaxSide = 2048;
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return false;
    Vec2 p0 = m.apply({local.x, local.y}), p1 = m.apply({local.x + local.w, local.y + local.h});
    float drawnW = std::fabs(p1.x - p0.x), drawnH = std::fabs(p1.y - p0.y);
    if (!(drawnW <= kMaxSide && drawnH <= kMaxSide)) return false;
    int w = static_cast<int>(std::ceil(drawnW - 1e-3f)), h = static_cast<int>(std::ceil(drawnH - 1e-3f));
    int left = static_cast<int>(std::lround(std::min(p0.x, p1.x))), top = static_cast<int>(std::lround(std::min(p0.y, p1.y)));
    bool flipX = p1.x < p0.x, flipY = p1.y < p0.y;
    if (w * h < kMinArea) return false;
    if (w == t.w && h == t.h && !flipX && !flipY) return false;  // a plain copy already
    const Texture* scaled = prescaledTexture(file, t, w, h, flipX, flipY);
    if (!scaled) return false;
    Uint8 a = alphaByte(alpha);
    SDL_SetTextureBlendMode(scaled->tex, scaled->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(scaled->tex, a);
    SDL_Rect to{left, top, w, h};
    SDL_RenderCopy(sdl_, scaled->tex, nullptr, &to);
    return true;
}

const Renderer::Texture* Renderer::prescaledTexture(const std::string& file, const Texture& t, int w, int h,
                                                    bool flipX, bool flipY) {
    std::string key = file + '|' + std::to_string(w) + 'x' + std::to_string(h) + (flipX ? "|h" : "") + (flipY ? "|v" : "");
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    return cachedCopy(key, t, w, h, t.opaque, [&] {
        if (flip) SDL_RenderCopyEx(sdl_, t.tex, nullptr, nullptr, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else SDL_RenderCopy(sdl_, t.tex, nullptr, nullptr);
    });
}

// The kept picture under key, made when missing: paint draws the source picture (blend mode
// none, so its own pixels, alpha and all, land as they are) into a clear target of w x h.
const Renderer::Texture* Renderer::cachedCopy(const std::string& key, const Texture& source, int w, int h, bool opaque,
                                              const std::function<void()>& paint) {
    auto it = prescaled_.find(key);
    if (it == prescaled_.end()) {
        Texture made{SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h), w, h, opaque};
        if (!made.tex) return nullptr;
        SDL_Texture* target = SDL_GetRenderTarget(sdl_);
        if (SDL_SetRenderTarget(sdl_, made.tex) != 0) {
            SDL_DestroyTexture(made.tex);
            return nullptr;
        }
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        SDL_SetTextureBlendMode(source.tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(source.tex, 255);
        paint();
        SDL_SetRenderTarget(sdl_, target);
        SDL_SetTextureScaleMode(made.tex, SDL_ScaleModeLinear);
        it = prescaled_.emplace(key, Prescaled{made, frame_}).first;
    }
    it->second.lastDrawn = frame_;
    return &it->second.texture;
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
    std::vector<SDL_Vertex> verts;
    verts.reserve(points.size());
    for (Vec2 p : points) {
        Vec2 s = m.apply(p);
        verts.push_back({{s.x, s.y}, c, {0, 0}});
    }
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
    Vec2 s = text.size();
    drawTexturedBox(*t, m, {-s.x / 2, -s.y / 2, s.x, s.y},
                    {0, 0, static_cast<float>(t->w), static_cast<float>(t->h)}, alpha);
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
    std::string path = assets_.path(file).string();
    if (!assets_.loadable(file)) {  // its header already told: never decode a damaged picture
        warnOnce("picture not drawn: " + path + " (missing or damaged)");
        return images_[file] = t;
    }
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        // In the headless canvas's own format, with an alpha channel whatever the file holds:
        // copies and blends there need no conversion on the way.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (surface) {
            t.tex = SDL_CreateTextureFromSurface(sdl_, surface);
            t.w = surface->w;
            t.h = surface->h;
            t.opaque = isOpaque(surface);
            SDL_FreeSurface(surface);
        }
    }
    if (t.tex) {
        SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    } else {
        warnOnce("picture not drawn: " + path + " (" + SDL_GetError() + ")");
    }
    return images_[file] = t;
}

const Renderer::Texture* Renderer::textTexture(const Text& text) {
    if (text.text().empty()) return nullptr;
    Color c = text.color;
    std::string key = std::to_string(static_cast<int>(text.font)) + '|' + std::to_string(std::lround(text.fontSize)) +
                      '|' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + '|' +
                      std::to_string(static_cast<int>(text.align)) + '|' + text.text();
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        textOrder_.splice(textOrder_.begin(), textOrder_, it->second.lru);
        return &it->second.texture;
    }
    Texture t = renderTextBlock(text);
    textOrder_.push_front(key);
    CachedText& entry = texts_[key];
    entry = {t, textOrder_.begin()};
    while (texts_.size() > kTextCacheSize) {  // drop the least recently drawn
        auto old = texts_.find(textOrder_.back());
        if (old->second.texture.tex) SDL_DestroyTexture(old->second.texture.tex);
        texts_.erase(old);
        textOrder_.pop_back();
    }
    return &entry.texture;
}

Renderer::Texture Renderer::renderTextBlock(const Text& text) {
    auto* font = static_cast<TTF_Font*>(fonts_.handle(text.font, text.fontSize));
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
        t.tex = SDL_CreateTextureFromSurface(sdl_, block);
        t.w = width;
        t.h = height;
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
