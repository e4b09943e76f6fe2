// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting a battle straight from the command line, as the setup screen's Start or a
// briefing's start button would.
#include <string>

#include "driver/CommandLine.h"

namespace tarvoss {

struct Game;

bool startBattle(Game& g, const BattleRequest& request, std::string* error);

}  // namespace tarvoss
