// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting a battle straight from the command line, as the setup screen's Start or a
// briefing's start button would.
#include <string>

#include "driver/CommandLine.h"

namespace tarvoss {

struct Game;

bool startBattle(Game& g, const BattleRequest& request, std::string* error);
// Plays the battle on the virtual clock to its end and prints the summary.
int runSimulation(Game& g, const Options& options);

}  // namespace tarvoss
