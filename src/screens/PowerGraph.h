// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The power graph of the statistics page: each colour's total hit points at the end of every
// round, one line per colour, between the axes at x 100..800 and y 930 (up to 644).
#include <array>
#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace tv {
class Group;
}

namespace tarvoss {

struct Game;
struct BattleState;

struct PowerGraphPoints {
    int n = 0;               // rounds drawn: the shortest of the four trend lists
    double top = 0;          // the largest value of any list, plus 10
    double xStep = 0, yStep = 0;
    std::array<std::vector<tv::Vec2>, 4> points;  // Red, Blue, Yellow, Green; point k at [k - 1]
};

// The graph's points, or nothing before a second round (no turn cycle recorded yet).
std::optional<PowerGraphPoints> powerGraphPoints(const BattleState& b);

// Draws the axes and titles on the page, and the lines with the two axis numbers when there
// is a graph to draw.
void drawPowerGraph(Game& g, tv::Group& page);

}  // namespace tarvoss
