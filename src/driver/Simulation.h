// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --simulate: a battle played headless on the virtual clock, with its summary.
#include "driver/CommandLine.h"

namespace tarvoss {

struct Game;

// Plays the battle on the virtual clock to its end and prints the summary.
int runSimulation(Game& g, const Options& options);

}  // namespace tarvoss
