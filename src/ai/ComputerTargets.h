// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the computer's units fires next, and at what: the first unit in list order that
// can fire at all, at the first valid target in list order (not the nearest).
#include <optional>

namespace tarvoss {

struct Game;
struct Unit;

// The computer's shot kinds by the shooter's type.
enum class ComputerShotKind {
    None,       // bases, walls, undeployed towers and the kamikaze never fire
    Shell,      // Tank01 to Tank09, the deployed Tank11, Tank20: a shell flies
    Rockets,    // Tank12, Tank13, Tank15: a 200 x 100 box
    DeathHead,  // Tank14: a 300 x 300 box inside a 400 x 400 one
    AirGuns,    // Tank17: a 100 x 100 box around the target
    AntiAir,    // Tank18, the deployed Tank19: air gunners in a 100 x 100 box around the target
    Repair,     // Tank10: a shell that heals
};
ComputerShotKind computerShotKind(const Unit& shooter);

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
