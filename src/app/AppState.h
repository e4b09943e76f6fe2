#pragma once
// Program-wide values outside a battle: the saved values and the screens' own state.
#include <string>

namespace tarvoss {

struct AppState {
    // Saved between runs, one value file each.
    double MaxUnlocked = 1;
    double fxVol = 1;
    double musicVol = 1;
    bool fxMuted = false;  // the in-game menu's mute is on: fxVol is 0 in memory only
    std::string MaxUnlockedFile = "MaxUnlocked.data";
    std::string FxVolFile = "fxVol.data";
    std::string MusicVolFile = "musicVol.data";
    // 1: the campaign's computer colours are played by the Veteran; 0 (the default): Standard.
    double campaignVeteran = 0;
    std::string CampaignVeteranFile = "campaignVeteran.data";

    int activeListeners = 0;  // attached handlers, for the debug console only
    int firstMenuShow = 1;    // 1 until the main menu's buttons have been shown once
    std::string toggleFrom = "MainMenu";  // where the help returns: "MainMenu" or "Game"
    float centreX = 427;
    float centreY = 240;

    std::string screen;  // the screen now shown, for the driver: "mainMenu", "battle" ...
};

}  // namespace tarvoss
