// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who plays each colour, written one letter a colour in the order Red Blue Yellow Green, as the
// command line and a battle's record write it: H a human, C the standard computer, V the
// Veteran; any other letter, or none, leaves the colour out.
#include <string_view>

namespace tarvoss {

struct BattleState;
struct ColourState;

// Each colour's player and, for a computer, which computer plays it.
void setPlayers(BattleState& b, std::string_view letters);
// The letter of one colour's player, so that a battle resumes with the computer it was played by.
char playerLetter(const ColourState& c);

}  // namespace tarvoss
