// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

// What runs when the game is launched: device settings, the advert service, the physics
// world, the sound bank, then gameMain.
void startUp(Game& g);
// Reads the three saved values, sets the channel volumes, starts the menu music and shows
// the main menu.
void gameMain(Game& g);

// The app's identifier on the advert network: the setting TARVOSS_AD_APP_ID, empty by default.
const char* advertAppId();

}  // namespace tarvoss
