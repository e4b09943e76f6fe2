// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

// The screen after every battle: the table of each colour's numbers and the power graph.
// Destroys the battle's world layer; its quit button leads on by the campaign progress rule.
void statsScreen(Game& g);

}  // namespace tarvoss
