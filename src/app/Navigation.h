#pragma once
#include <string>

namespace tarvoss {

struct Game;

// Opens the screen behind one of the main menu's buttons ("campaignButton", "skirmishButton",
// "optionsButton", "helpButton"). A screen that does not exist yet brings back the main menu.
void openMenuDestination(Game& g, const std::string& buttonName);

}  // namespace tarvoss
