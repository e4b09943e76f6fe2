// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>

namespace tarvoss {

struct Game;

void optionsSetup(Game& g);  // the volumes of effects and music, and the credits

// A setting shown as a button holding its caption ("Fullscreen: Off"), on the options screen
// now shown. A tap runs onTap, then the caption is asked for again. The button is named for the
// driver and detached with the screen.
void addOptionToggle(Game& g, const std::string& name, float x, float y, std::function<std::string()> caption,
                     std::function<void()> onTap);

}  // namespace tarvoss
