// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's pointer on the battlefield: the wheel zooms, the resting pointer explains,
// hits show their numbers, and a watched computer turn follows its units. Attached once at
// start-up, beside the battle's own handlers, which they never change.
namespace tarvoss {

struct Game;

void attachDesktopView(Game& g);
// The per-frame part, from a battle's opening to its clearing.
void attachDesktopFrame(Game& g);
// Removes what the desktop view shows of a battle being left.
void clearDesktopView(Game& g);
// The wheel: steps > 0 zoom in, < 0 out, through the zoom button's three levels and no
// further, the world point under (x, y) staying under it within the camera's limits. Only
// while the zoom button takes a tap.
void wheelZoom(Game& g, float x, float y, int steps);

}  // namespace tarvoss
