// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tarvoss {

struct Game;

// Opens the screen behind one of the main menu's buttons ("campaignButton", "skirmishButton",
// "optionsButton", "helpButton"); any other name brings back the main menu.
void openMenuDestination(Game& g, const std::string& buttonName);

}  // namespace tarvoss
