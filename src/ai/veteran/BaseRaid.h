// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An air raid on the enemy's base. A side whose base is gone buys nothing more, whatever money
// it has, and a base of nine hit points falls to two air gunners' six shots in a turn or two;
// only anti-air can touch them, and an enemy buys that only once it has seen them. The pair is
// the side's first purchase; it flies to a waiting place 1350 pixels from the base, clear of
// the enemies it sees, and goes in together when both are there, keeping its shots for the
// base in that turn.
#include <optional>

#include "ai/veteran/MoveChoice.h"
#include "ai/veteran/VeteranView.h"

namespace tarvoss {

struct Game;
struct Unit;

// Air gunners in one raid.
inline constexpr int kRaidFlight = 2;

// The enemy base a raid would go for: the one nearest the own base (or the own units' middle
// when the side has none). Null when no enemy base is seen.
const SeenEnemy* raidTarget(const BattleView& view);

// The air gunner's part in the raid; nothing when there is no base to raid.
std::optional<MovePlan> raidPlan(Game& g, const BattleView& view, Unit& gunner);

// In the turn the raid goes in, a gunner keeps its shots for the base until it is there.
bool holdsFireForRaid(Game& g, const BattleView& view, const Unit& u);

}  // namespace tarvoss
