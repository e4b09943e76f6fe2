// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map overview: the whole battlefield scaled to the screen, with its ground, water, the
// trees, rocks and ore the player in turn sees, and each unit that player sees as its colour's
// insignia. A click centres the camera there and closes it; M or Escape closes it. It opens
// only in a human's own turn, never over a cover, so it shows nothing another player hides.
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;

void openMapOverview(Game& g);   // the M key and the MAP button, while the player in turn acts
void closeMapOverview(Game& g);
bool mapOverviewOpen(const Game& g);
// Adds the MAP button to the status bar, in the gap above the menu button.
void addOverviewButton(Game& g);
// The button takes taps while the other buttons of a human's turn do (not counted among
// the battle's handlers, which it leaves as they are).
void overviewButtonTakesTaps(Game& g, bool takes);
// The overview's scale and where world (0, 0) lands on the screen.
float overviewScale(const Game& g);
tv::Vec2 overviewOrigin(const Game& g);

}  // namespace tarvoss
