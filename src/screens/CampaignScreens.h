// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

void campaignSetup(Game& g);                // the world map with the mission markers
void campaignGoBack(Game& g);               // back to the main menu
void campaignText(Game& g, int mission);    // the briefing of a mission
void campaignStart(Game& g);                // starts the mission named by levelChoice

}  // namespace tarvoss
