// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's on/off settings, each a value file of its own like the volumes: "1" on, "0"
// off; missing or damaged gives off.
#include <string>

namespace tarvoss {

struct Game;

// Reads both settings quietly (the debug console's start-up lines stay the volumes').
void loadDesktopSettings(Game& g);
// Flips one setting and saves it at once.
void toggleFullscreen(Game& g);
void toggleComputerTurnsShown(Game& g);
// 1 or 0 from a value file's text, or fallback for anything else.
double onOffValue(const std::string& text, double fallback);

}  // namespace tarvoss
