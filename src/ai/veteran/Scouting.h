// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a Veteran side has found out by looking: where each enemy it saw was last seen (until
// its side looks there again and finds it gone), and which parts of the battlefield its units
// have seen at all. With no enemy in sight, its army goes where enemies were last seen, then
// to the nearest part of the map nobody of its side has looked at yet.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ai/veteran/VeteranView.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;

struct LastSighting {
    tv::Vec2 at;
    bool flies = false;
    bool fights = false;  // it carries a weapon that hurts
    int value = 0;        // the price of what it looks like
    Colour colour = Colour::None;
};

struct KnownDeposit {
    tv::Vec2 at;         // where it lies (where it lay, once emptied)
    bool empty = false;  // seen gone
};

struct SideIntel {
    std::map<int, LastSighting> lastSeen;  // by enemy id
    // Every deposit is on the map from the start; one is known empty once the side sees its
    // place bare. By position in oreObjects.
    std::vector<KnownDeposit> deposits;
    std::vector<std::uint8_t> scouted;  // one flag per scouting cell
    int cols = 0, rows = 0;
    bool enemySeen = false;  // any enemy at all, ever
};

// Brings the side's findings up to date with what it sees now (once per decision).
void updateScouting(Game& g, const BattleView& view);

// The deposits the side knows of, as the last update left them.
const std::vector<KnownDeposit>& knownDeposits(Game& g, const BattleView& view);
// The deposit still holds ore as far as the side knows.
bool thoughtFull(const KnownDeposit& d);

// Where to look for the enemy when none is in sight: the last place one was seen (of the
// ground for a ground unit), else the nearest part of the map not yet seen from `from`.
// False when the whole map has been seen and nothing is left to look for.
bool scoutingGoal(Game& g, const BattleView& view, tv::Vec2 from, bool flies, tv::Vec2& goal);

// The worth of the enemy's fighting units as far as the side knows: those in sight and those
// seen before and not since found gone.
int knownEnemyStrength(Game& g, const BattleView& view);
// The side has seen an enemy unit at some time in this battle.
bool enemyEverSeen(Game& g, const BattleView& view);
// The known enemy outweighs the side's own fighters and towers by far: time to hold the base.
bool outnumbered(Game& g, const BattleView& view);

}  // namespace tarvoss
