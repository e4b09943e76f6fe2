// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tarvoss {

struct Game;

// The title screen's background: the first picture a run shows.
inline constexpr const char* kMainMenuBackground = "BuyBackground.png";

// The title screen. Its first showing in a run plays the intro: three bullet holes with a
// gunshot, then the buttons at 2.5 s; later showings are complete at once and silent.
void mainMenu(Game& g);
// The tap handler of the four buttons and ONLINE.
void mainMenuSwitch(Game& g, const std::string& buttonName);
// Takes the main menu off the screen at once (a battle started from the command line).
void closeMainMenu(Game& g);

}  // namespace tarvoss
