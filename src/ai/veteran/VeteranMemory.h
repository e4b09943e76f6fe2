// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a Veteran colour keeps from one turn to the next within a battle: its map of the
// ways (rebuilt when what blocks changes), and what each of its colours has found out: the
// ore deposits it knows and what it has seen of the enemy. A new battle starts a fresh memory.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/veteran/NavGrid.h"
#include "ai/veteran/Scouting.h"
#include "platform/Display.h"

namespace tarvoss {

struct Game;

// The most enemy units of each apparent type seen at one time.
using SightingCounts = std::map<const UnitSpec*, int>;

struct VeteranMemory {
    std::weak_ptr<tv::Group> battle;  // the world layer of the battle this memory is of
    tv::Vec2 shellSize;
    NavGrid grid;
    std::uint64_t gridSignature = 0;
    bool gridBuilt = false;
    std::map<Colour, SightingCounts> seen;  // by the Veteran colour that saw them
    std::map<Colour, SideIntel> intel;      // by the Veteran colour that found it out
    std::set<int> resting;  // units with nothing to gain by moving again this turn
    std::set<int> silenced;  // units whose shot was refused this turn: not asked again
    std::map<Colour, int> lastShotRound;  // by Veteran colour: the round of its last shot
    double thinkingMs = 0;  // processor time spent deciding (purchases, shots, moves), for the benchmark
};

// The memory of the battle in progress (a new one for a new battle).
VeteranMemory& veteranMemory(Game& g);
// The grid for the terrain as it stands now: what blocks is listed and compared with the last
// build on every call, so a decision asks once (viewOf) and passes the grid on in its view.
const NavGrid& currentGrid(Game& g);

}  // namespace tarvoss
