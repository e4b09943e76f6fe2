// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Veteran's map of where a ground unit can drive: a grid of square cells over the
// battlefield, each blocked or open, and A* over it. Trees, rocks, water, walls still standing
// and bases block; units do not (they move). The grid is rebuilt whenever what blocks changes
// (a wall falls or is cleared away, a tower is set up).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace tarvoss {

struct Game;

// A box that blocks: centre, half sizes and heading of the picture's bounding rectangle.
struct Blocker {
    tv::Vec2 centre;
    float halfW = 0, halfH = 0;
    float rotation = 0;  // degrees
};

class NavGrid {
public:
    static constexpr float kCell = 40;       // pixels per cell side
    static constexpr float kClearance = 26;  // about half a tank: a cell this close to a blocker is shut

    NavGrid() = default;
    NavGrid(float width, float height, const std::vector<Blocker>& blockers);

    bool open(int cx, int cy) const;
    bool openAt(tv::Vec2 p) const;
    int columns() const { return cols_; }
    int rows() const { return rows_; }

    // Where a way search leads: waypoints as findPath gives them, and whether the last one is
    // the goal itself or only the nearest point to it that can be got to.
    struct Way {
        std::vector<tv::Vec2> points;  // empty: the unit already stands as near as it can get
        bool reachesGoal = false;
    };

    // Waypoints from `from` to `to` (cell centres after the first, `to` last, straight stretches
    // merged); empty when no way exists. A start or goal inside a blocked cell is taken from
    // the nearest open cell.
    std::vector<tv::Vec2> findPath(tv::Vec2 from, tv::Vec2 to) const;
    // The same, but where no way reaches the goal, the way to the reachable cell nearest to
    // it; a goal deep inside what blocks (the middle of a large base) is driven up to, to the
    // open cell nearest it. Nothing when the grid cannot tell: not built, or the start has no
    // open cell near it.
    std::optional<Way> wayToward(tv::Vec2 from, tv::Vec2 to) const;
    // Every cell the segment passes is open.
    bool clearLine(tv::Vec2 a, tv::Vec2 b) const;

private:
    int cellX(float x) const;
    int cellY(float y) const;
    tv::Vec2 centreOf(int cx, int cy) const;
    int nearestOpen(int cx, int cy) const;  // index, or -1
    int nearestOpenAnywhere(tv::Vec2 to, tv::Vec2 toward) const;  // index, or -1
    Way search(int start, int goal, tv::Vec2 from, tv::Vec2 to, bool nearestIfNone) const;
    std::vector<tv::Vec2> smooth(const std::vector<int>& cells, tv::Vec2 from, tv::Vec2 to) const;

    int cols_ = 0, rows_ = 0;
    std::vector<std::uint8_t> blocked_;
};

// What blocks ground units now, as the colour in turn knows it, and a signature of it that
// changes when it changes.
std::vector<Blocker> groundBlockers(const Game& g);
std::uint64_t blockerSignature(const std::vector<Blocker>& blockers);

}  // namespace tarvoss
