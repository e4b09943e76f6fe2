// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the pointer tells on the battlefield: resting half a second on a status-bar button
// shows its key in a small tooltip; on a unit the onlooker sees, a panel with its buy-menu
// name, lives, moves and shots left, experience and level. An enemy shows only what can be
// seen from outside, and a decoy what it pretends to be.
#include <string>

#include "battle/model/Colour.h"
#include "platform/Input.h"
#include "platform/Translation.h"

namespace tarvoss {

struct Game;
struct Unit;

inline constexpr double kHoverRestMs = 500;

void onPointerHover(Game& g, const tv::HoverEvent& ev);
// Once a frame: shows the tooltip or the panel once the pointer has rested long enough.
void updateHoverInfo(Game& g);
void hideHoverInfo(Game& g);
// The panel's lines for a unit as the onlooker sees it; in English unless worded by tv::tr.
std::string unitDetailsText(const Game& g, const Unit& u, Colour onlooker,
                            tv::Wording say = tv::asWritten);

}  // namespace tarvoss
