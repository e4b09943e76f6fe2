// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program-wide values outside a battle: the saved values and the screens' own state.
#include <memory>
#include <optional>
#include <string>

#include "game/OnlineStatus.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Translation.h"

namespace tarvoss {

// The "Quit Tarvoss?" prompt while it is up. A turn's cover opened after it (a computer's turn
// ending under the question) goes under it, and its keys after the question's.
struct QuitPromptScreen {
    std::shared_ptr<tv::Group> group;  // named "quitPrompt"
    tv::ListenerId keys = 0;           // Enter is Yes, Escape is No, nothing else gets through
    // Asked in a record being played again: it takes the recorded input as it did when it was
    // asked, so the battle goes the same way, but it is not drawn and its Yes quits nothing.
    bool replayed = false;
};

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
    // The language chosen on the options screen: "en", "de" or "fr"; nothing saved follows the
    // environment.
    tv::Language language = tv::Language::English;
    std::string LanguageFile = "language.data";
    std::optional<tv::Language> languageForRun;  // --lang: this run only, the saved choice stays
    // The desktop's settings, 0 or 1, kept the same way.
    double fullscreen = 0;
    double computerTurnsShown = 0;  // 1: a computer's turn plays on the battlefield
    std::string FullscreenFile = "fullscreen.data";
    std::string ComputerTurnsFile = "computerTurns.data";

    int activeListeners = 0;  // attached handlers, for the debug console only
    int firstMenuShow = 1;    // 1 until the main menu's buttons have been shown once
    std::string toggleFrom = "MainMenu";  // where the help returns: "MainMenu" or "Game"
    float centreX = 427;
    float centreY = 240;

    std::string screen;  // the screen now shown, for the driver: "mainMenu", "battle" ...
    OnlineStatus online;
    ServerLogin serverLogin;
    QuitPromptScreen quitPrompt;
};

}  // namespace tarvoss
