// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/DrawnItems.h"

#include <unordered_map>

#include "platform/sdl/DirtyRegion.h"

namespace tv {

namespace {

bool sameDrawing(const DrawnItem& a, const DrawnItem& b) {
    const Affine &p = a.m, &q = b.m;
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty &&
           a.alpha == b.alpha && a.look == b.look;
}

}  // namespace

void markChanges(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now, DirtyRegion& dirty,
                 std::vector<int>& matched) {
    std::unordered_map<const DisplayObject*, int> where;
    where.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) where.emplace(before[i].obj, static_cast<int>(i));
    std::vector<char> kept(before.size(), 0);
    matched.assign(now.size(), -1);
    // Items left unmarked keep their order of before among themselves: any two that swapped
    // have at least one of them marked, and so is where they overlap.
    int lastKept = -1;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const DrawnItem& item = now[i];
        auto found = where.find(item.obj);
        if (found == where.end()) {
            dirty.add(item.box);
            continue;
        }
        const int was = found->second;
        matched[i] = was;
        kept[static_cast<std::size_t>(was)] = 1;
        if (was > lastKept && sameDrawing(before[static_cast<std::size_t>(was)], item)) {
            lastKept = was;
            continue;
        }
        dirty.add(before[static_cast<std::size_t>(was)].box);
        dirty.add(item.box);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!kept[i]) dirty.add(before[i].box);
}

}  // namespace tv
