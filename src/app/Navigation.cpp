// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Navigation.h"

#include "game/Game.h"
#include "screens/HelpTutorial.h"
#include "screens/MainMenu.h"
#include "screens/OptionsScreen.h"
#include "screens/CampaignScreens.h"
#include "screens/GameSetup.h"
#include "screens/LobbyScreen.h"

namespace tarvoss {

// Turns a menu button's name into a call to the function that sets up its screen, by exact,
// case-sensitive comparison, one name after another.
void openMenuDestination(Game& g, const std::string& buttonName) {
    if (buttonName == "campaignButton") {
        campaignSetup(g);
        // Without this return, control would reach the call at the end and bring up the main menu
        // as well.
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
    if (buttonName == "onlineButton") {
        lobbyScreen(g);
        return;
    }
    mainMenu(g);  // no such button: the menu comes back rather than a blank screen
}

}  // namespace tarvoss
