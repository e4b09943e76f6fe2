// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hints of the first skirmish map and the first two missions: an arrow and a text beside
// each status-bar control they name, fixed on the screen, fading away over 15 seconds.
#include <memory>
#include <string>
#include <vector>

#include "battle/turns/HintLayer.h"
#include "platform/Display.h"

namespace tarvoss {

struct Game;

// How long the hints stay before they have faded out and are removed.
inline constexpr double kHintFadeMs = 15000;

// Screen height of the status-bar control a hint names ("End turn" -> the turn symbol ...);
// a negative value for a text that names no control.
float hintLevel(const std::string& hint);

// Builds the group "GameHelp" on the stage (not on the world layer) with one left-pointing
// arrow and one white text per hint, fades it from 1 to 0 and then removes it. Hints that
// name no control are left out.
void showHints(Game& g, const std::vector<std::string>& hints);

// Fades an object to alpha 0 over ms and then removes it (the world-layer hints use it too).
void fadeOutAndRemove(Game& g, const tv::ObjectPtr& obj, double ms);

}  // namespace tarvoss
