#include "app/Navigation.h"

#include "app/Game.h"
#include "app/MainMenu.h"

namespace tarvoss {

void openMenuDestination(Game& g, const std::string& buttonName) {
    // The campaign, skirmish setup, options and help screens are still to come.
    g.print("screen not built yet: " + buttonName);
    mainMenu(g);
}

}  // namespace tarvoss
