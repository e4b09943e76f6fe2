// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Navigation.h"

#include "app/Game.h"
#include "app/HelpTutorial.h"
#include "app/MainMenu.h"
#include "app/OptionsScreen.h"
#include "maps/CampaignScreens.h"
#include "setup/GameSetup.h"

namespace tarvoss {

void openMenuDestination(Game& g, const std::string& buttonName) {
    if (buttonName == "campaignButton") {
        campaignSetup(g);
        return;
    }
    if (buttonName == "skirmishButton") {
        gameSetup(g);
        return;
    }
    if (buttonName == "optionsButton") {
        optionsSetup(g);
        return;
    }
    if (buttonName == "helpButton") {
        helpSetup(g);
        return;
    }
    mainMenu(g);  // no such button: the menu comes back rather than a blank screen
}

}  // namespace tarvoss
