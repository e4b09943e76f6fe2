// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each of the Veteran's units goes, and the one push that takes it there. Each unit has
// a job by its type and state: trucks work the ore that is left, out of the enemy's reach;
// badly hit units fall back to a repair tank; repair tanks follow the wounded; towers drive to
// where they cover the base or the ore and are set up there; the rest close in on the enemy's
// most valuable units (or its base) to fighting distance, guards first when the base is
// threatened, and go looking where the enemy was last seen (or where nobody has looked) when
// none is in sight. Outnumbered, the army holds by its base or towers and fights only there;
// a kamikaze waits out of reach until a crowd of enemies is near enough to run into. The way
// there is found on the navigation grid.
#include <string>

#include "ai/veteran/VeteranView.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;

enum class MoveKind {
    Stay,    // nothing to gain by moving: the unit keeps its moves
    Drive,   // one push (or an air gunner's glide) toward `release`
    Deploy,  // a mobile tower is set up where it stands
};

struct MovePlan {
    MoveKind kind = MoveKind::Stay;
    tv::Vec2 goal;     // where the unit is heading in the end
    tv::Vec2 release;  // where the finger is lifted
    std::string job;   // for the console: "ore", "repair", "attack" ...
};

MovePlan planMove(Game& g, const BattleView& view, Unit& u);

// The air gunner's glide toward `goal`, stopping `short_` before it (capped per axis as a
// glide is); a plan to stay when the glide would be too short.
MovePlan glideToward(const Unit& u, tv::Vec2 goal, float short_, const std::string& job);

// The release point that slides the ground unit `pixels` toward `to` (capped at what a drag
// across the screen gives); false when the slide would be too short to make.
bool pushToward(const Unit& u, tv::Vec2 to, float pixels, tv::Vec2& release);

}  // namespace tarvoss
