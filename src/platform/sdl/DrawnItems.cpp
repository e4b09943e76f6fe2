// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/DrawnItems.h"

#include <algorithm>

#include "platform/sdl/DirtyRegion.h"

namespace tv {

namespace {

// Compares the item lists of two frames to find what must be drawn again. match() pairs items by
// object pointer and fills matched_, which pan() and mark() read, so it has to run first on the
// same lists. pan() picks one whole-pixel shift by the screen area that moved with it, and mark()
// then dirties the old and new places of items which that shift does not account for.
bool sameLook(const DrawnItem& a, const DrawnItem& b) {
    const Affine &p = a.m, &q = b.m;
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && a.alpha == b.alpha && a.look == b.look;
}

// Without a shift the exact translation must match, fractions included. With one, the whole-pixel
// boxes must differ by exactly that shift, so an item that stood still during a pan counts as
// changed.
bool sameDrawing(const DrawnItem& was, const DrawnItem& now, PixelShift shift) {
    if (!sameLook(was, now)) return false;
    if (shift.none()) return was.m.tx == now.m.tx && was.m.ty == now.m.ty;
    const SDL_Rect &p = was.placed, &q = now.placed;
    return was.movesWhole && now.movesWhole && q.x == p.x + shift.dx && q.y == p.y + shift.dy && q.w == p.w &&
           q.h == p.h;
}

SDL_Rect shifted(SDL_Rect r, PixelShift shift) { return {r.x + shift.dx, r.y + shift.dy, r.w, r.h}; }

long onScreenArea(const SDL_Rect& r, int w, int h) {
    const long cw = std::min(r.x + r.w, w) - std::max(r.x, 0), ch = std::min(r.y + r.h, h) - std::max(r.y, 0);
    // Both sides are tested because two negative ones, from an item off a corner, would multiply
    // to a positive area.
    return cw > 0 && ch > 0 ? cw * ch : 0;
}

}  // namespace

void FrameChanges::match(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now) {
    where_.clear();
    where_.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) where_.emplace(before[i].obj, static_cast<int>(i));
    matched_.assign(now.size(), -1);
    for (std::size_t i = 0; i < now.size(); ++i)
        if (auto found = where_.find(now[i].obj); found != where_.end()) matched_[i] = found->second;
}

PixelShift FrameChanges::pan(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now, int w,
                             int h) const {
    // A pan moves everything of the camera's layer alike: a few distinct shifts at most.
    constexpr std::size_t kShiftsWeighed = 8;
    struct Weighed {
        PixelShift shift;
        long area = 0;
    };
    Weighed weighed[kShiftsWeighed];
    std::size_t count = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (matched_[i] < 0) continue;
        const DrawnItem &was = before[static_cast<std::size_t>(matched_[i])], &item = now[i];
        if (!was.movesWhole || !item.movesWhole || !sameLook(was, item)) continue;
        const PixelShift shift{item.placed.x - was.placed.x, item.placed.y - was.placed.y};
        if (shift.none() || item.placed.w != was.placed.w || item.placed.h != was.placed.h) continue;
        std::size_t k = 0;
        while (k < count && !(weighed[k].shift == shift)) ++k;
        if (k == count) {
            // With eight shifts held, new ones are ignored, but items matching a held shift still
            // add their area.
            if (count == kShiftsWeighed) continue;
            weighed[count++].shift = shift;
        }
        weighed[k].area += onScreenArea(item.placed, w, h);
    }
    const Weighed* most = std::max_element(weighed, weighed + count, [](auto& a, auto& b) { return a.area < b.area; });
    // At least half the screen must have moved alike: on 854 x 480, 409920 pixels, a shift needs
    // an area of 204960. Overlapping items each count in full.
    return count > 0 && 2 * most->area >= static_cast<long>(w) * h ? most->shift : PixelShift{};
}

void FrameChanges::mark(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now, PixelShift shift,
                        DirtyRegion& dirty) {
    kept_.assign(before.size(), 0);
    // Items left unmarked keep their order of before among themselves: any two that swapped
    // have at least one of them marked, and so is where they overlap.
    int lastKept = -1;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const DrawnItem& item = now[i];
        const int was = matched_[i];
        if (was < 0) {
            dirty.add(item.box);
            continue;
        }
        const DrawnItem& old = before[static_cast<std::size_t>(was)];
        kept_[static_cast<std::size_t>(was)] = 1;
        // If A, B became B, A, then B (index 1) is kept and A (index 0) falls below lastKept, so A
        // is marked even if it looks the same.
        if (was > lastKept && sameDrawing(old, item, shift)) {
            lastKept = was;
            continue;
        }
        dirty.add(shifted(old.box, shift));  // where its old pixels are now
        dirty.add(item.box);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!kept_[i]) dirty.add(shifted(before[i].box, shift));
}

}  // namespace tv
