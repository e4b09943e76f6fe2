// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <queue>

#include "battle/model/Catalogue.h"
#include "game/Game.h"

namespace tarvoss {

namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;
constexpr float kDiagonal = 1.41421356f;
constexpr int kNearestOpenReach = 6;  // cells searched around a blocked start or goal

// The cell centre lies within the blocker's rectangle grown by the clearance.
bool covers(const Blocker& b, tv::Vec2 p, float grow) {
    const float c = std::cos(b.rotation * kDegrees), s = std::sin(b.rotation * kDegrees);
    const float dx = p.x - b.centre.x, dy = p.y - b.centre.y;
    const float lx = dx * c + dy * s, ly = -dx * s + dy * c;
    return std::fabs(lx) <= b.halfW + grow && std::fabs(ly) <= b.halfH + grow;
}

void addBlocker(std::vector<Blocker>& out, const tv::DisplayObject& v) {
    if (v.x < -500) return;  // off the map: cleared away
    out.push_back({{v.x, v.y}, v.width() * std::fabs(v.xScale) / 2, v.height() * std::fabs(v.yScale) / 2, v.rotation});
}

}  // namespace

NavGrid::NavGrid(float width, float height, const std::vector<Blocker>& blockers)
    : cols_(std::max(1, static_cast<int>(std::ceil(width / kCell)))),
      rows_(std::max(1, static_cast<int>(std::ceil(height / kCell)))),
      blocked_(static_cast<std::size_t>(cols_ * rows_), 0) {
    const float half = kCell / 2;
    for (const Blocker& b : blockers) {
        const float reach = std::hypot(b.halfW, b.halfH) + kClearance + half;
        const int x0 = std::max(0, cellX(b.centre.x - reach)), x1 = std::min(cols_ - 1, cellX(b.centre.x + reach));
        const int y0 = std::max(0, cellY(b.centre.y - reach)), y1 = std::min(rows_ - 1, cellY(b.centre.y + reach));
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                if (covers(b, centreOf(cx, cy), kClearance)) blocked_[static_cast<std::size_t>(cy * cols_ + cx)] = 1;
    }
}

int NavGrid::cellX(float x) const { return std::clamp(static_cast<int>(std::floor(x / kCell)), 0, cols_ - 1); }
int NavGrid::cellY(float y) const { return std::clamp(static_cast<int>(std::floor(y / kCell)), 0, rows_ - 1); }
tv::Vec2 NavGrid::centreOf(int cx, int cy) const { return {(cx + 0.5f) * kCell, (cy + 0.5f) * kCell}; }

bool NavGrid::open(int cx, int cy) const {
    return cx >= 0 && cy >= 0 && cx < cols_ && cy < rows_ && !blocked_[static_cast<std::size_t>(cy * cols_ + cx)];
}
bool NavGrid::openAt(tv::Vec2 p) const { return open(cellX(p.x), cellY(p.y)); }

int NavGrid::nearestOpen(int cx, int cy) const {
    for (int r = 0; r <= kNearestOpenReach; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if ((std::abs(dx) == r || std::abs(dy) == r) && open(cx + dx, cy + dy)) return (cy + dy) * cols_ + cx + dx;
    return -1;
}

// With no limit on how far: the open cell whose centre lies nearest `to`, and of those equally
// near the one nearest `toward`, so a unit makes for the side of a base that faces it.
int NavGrid::nearestOpenAnywhere(tv::Vec2 to, tv::Vec2 toward) const {
    const int cx = cellX(to.x), cy = cellY(to.y);
    auto squared = [](tv::Vec2 a, tv::Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); };
    int best = -1;
    float bestDistance = 0, bestToward = 0;
    // The centres on ring r lie at least r - 1 cells from `to`: past that, no nearer one is left.
    auto nearerLeft = [&](int r) {
        const float least = static_cast<float>(r - 1) * kCell;
        return best < 0 || r <= 1 || least * least <= bestDistance;
    };
    for (int r = 0; r < std::max(cols_, rows_) && nearerLeft(r); ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if ((std::abs(dx) != r && std::abs(dy) != r) || !open(cx + dx, cy + dy)) continue;
                const tv::Vec2 centre = centreOf(cx + dx, cy + dy);
                const float distance = squared(centre, to), towardIt = squared(centre, toward);
                if (best >= 0 && (distance > bestDistance || (distance == bestDistance && towardIt >= bestToward)))
                    continue;
                best = (cy + dy) * cols_ + cx + dx;
                bestDistance = distance;
                bestToward = towardIt;
            }
    return best;
}

bool NavGrid::clearLine(tv::Vec2 a, tv::Vec2 b) const {
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    const int steps = std::max(1, static_cast<int>(len / (kCell / 3)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (!openAt({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t})) return false;
    }
    return true;
}

// Drops every waypoint that the one before it can see past.
std::vector<tv::Vec2> NavGrid::smooth(const std::vector<int>& cells, tv::Vec2 from, tv::Vec2 to) const {
    std::vector<tv::Vec2> points;
    for (int c : cells) points.push_back(centreOf(c % cols_, c / cols_));
    points.back() = to;
    std::vector<tv::Vec2> out;
    tv::Vec2 at = from;
    std::size_t i = 0;
    while (i < points.size()) {
        std::size_t far = i;
        for (std::size_t j = points.size(); j-- > i + 1;)
            if (clearLine(at, points[j])) {
                far = j;
                break;
            }
        out.push_back(points[far]);
        at = points[far];
        i = far + 1;
    }
    return out;
}

std::vector<tv::Vec2> NavGrid::findPath(tv::Vec2 from, tv::Vec2 to) const {
    if (blocked_.empty()) return {};
    const int start = nearestOpen(cellX(from.x), cellY(from.y));
    const int goal = nearestOpen(cellX(to.x), cellY(to.y));
    if (start < 0 || goal < 0) return {};
    return search(start, goal, from, to, false).points;
}

std::optional<NavGrid::Way> NavGrid::wayToward(tv::Vec2 from, tv::Vec2 to) const {
    if (blocked_.empty()) return std::nullopt;
    const int start = nearestOpen(cellX(from.x), cellY(from.y));
    if (start < 0) return std::nullopt;
    const int goal = nearestOpen(cellX(to.x), cellY(to.y));
    if (goal >= 0) return search(start, goal, from, to, true);
    // Deep inside what blocks: the way leads to the open cell nearest the goal, found ring by
    // ring rather than by searching every cell the unit could reach.
    const int edge = nearestOpenAnywhere(to, from);
    if (edge == start) return Way{};
    Way way = search(start, edge, from, centreOf(edge % cols_, edge / cols_), true);
    way.reachesGoal = false;
    return way;
}

NavGrid::Way NavGrid::search(int start, int goal, tv::Vec2 from, tv::Vec2 to, bool nearestIfNone) const {
    if (start == goal) return {{to}, true};
    const int gx = goal % cols_, gy = goal / cols_;
    auto heuristic = [&](int c) {
        const float dx = static_cast<float>(std::abs(c % cols_ - gx)), dy = static_cast<float>(std::abs(c / cols_ - gy));
        return std::max(dx, dy) + (kDiagonal - 1) * std::min(dx, dy);
    };
    const std::size_t n = blocked_.size();
    std::vector<float> cost(n, 1e30f);
    std::vector<int> cameFrom(n, -1);
    std::vector<std::uint8_t> closed(n, 0);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    cost[static_cast<std::size_t>(start)] = 0;
    queue.push({heuristic(start), start});
    int nearest = start;  // the cell reached that lies nearest the goal
    while (!queue.empty()) {
        const int c = queue.top().second;
        queue.pop();
        if (closed[static_cast<std::size_t>(c)]) continue;
        closed[static_cast<std::size_t>(c)] = 1;
        if (heuristic(c) < heuristic(nearest)) nearest = c;
        if (c == goal) break;
        const int cx = c % cols_, cy = c / cols_;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !open(cx + dx, cy + dy)) continue;
                // No corner cutting: a diagonal step needs both side cells open.
                if (dx != 0 && dy != 0 && (!open(cx + dx, cy) || !open(cx, cy + dy))) continue;
                const int next = (cy + dy) * cols_ + cx + dx;
                const float step = (dx != 0 && dy != 0) ? kDiagonal : 1.0f;
                const float through = cost[static_cast<std::size_t>(c)] + step;
                if (through < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = through;
                    cameFrom[static_cast<std::size_t>(next)] = c;
                    queue.push({through + heuristic(next), next});
                }
            }
    }
    tv::Vec2 end = to;
    int last = goal;
    const bool reached = closed[static_cast<std::size_t>(goal)] != 0;
    if (!reached) {
        // No way in: the whole reachable part has been searched, and the way leads as near as
        // it gets (nowhere, when that is where the unit stands).
        if (!nearestIfNone || nearest == start) return {};
        last = nearest;
        end = centreOf(nearest % cols_, nearest / cols_);
    }
    std::vector<int> cells;
    for (int c = last; c != start; c = cameFrom[static_cast<std::size_t>(c)]) cells.push_back(c);
    std::reverse(cells.begin(), cells.end());
    return {smooth(cells, from, end), reached};
}

std::vector<Blocker> groundBlockers(const Game& g) {
    std::vector<Blocker> out;
    const BattleState& b = g.battle;
    for (const TerrainPiece& t : b.treeObjects)
        if (t.view) addBlocker(out, *t.view);
    for (const TerrainPiece& w : b.waterObjects)
        if (w.view) addBlocker(out, *w.view);
    for (const UnitPtr& u : b.tankObjects) {
        if (!u || !u->view) continue;
        // Walls and bases are the map's; a tower set up during the battle is known only where
        // the side in turn sees it (or it is its own or an ally's).
        const bool standingWall = isWall(*u) && u->lives > 0;
        const bool towerKnown = isDeployedTower(*u) && (isFriendly(g, *u) || u->alpha() > 0);
        if (standingWall || isBase(*u) || towerKnown) addBlocker(out, *u->view);
    }
    return out;
}

std::uint64_t blockerSignature(const std::vector<Blocker>& blockers) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Blocker& b : blockers) {
        const float values[] = {b.centre.x, b.centre.y, b.halfW, b.halfH, b.rotation};
        for (float v : values) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    }
    return h ^ blockers.size();
}

}  // namespace tarvoss
