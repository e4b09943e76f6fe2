// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the computer's units fires next, and at what: the first unit in list order that
// can fire at all, at the first valid target in list order (not the nearest).
#include <optional>

#include "battle/model/Catalogue.h"  // ComputerShotKind, computerShotKind

namespace tarvoss {

struct Game;
struct Unit;

// s, of the colour in turn, can fire at the seen enemy t: within 400 + 100 x range on both
// axes, anti-air only at air gunners, the air gunner at anything, the rest at all but them.
bool canAttack(const Game& g, const Unit& s, const Unit& t);
// s, a repair tank of the colour in turn, can heal t: a friendly unit short of hit points,
// seen, not an air gunner, within 360 on both axes. Wrecks still on the field qualify, and so
// does s itself.
bool canRepair(const Game& g, const Unit& s, const Unit& t);

struct ComputerShot {
    Unit* shooter = nullptr;
    Unit* target = nullptr;
    bool repair = false;
};
// The scan: every s in list order, every t in list order, the attack test then the repair test.
std::optional<ComputerShot> nextComputerShot(const Game& g);

}  // namespace tarvoss
