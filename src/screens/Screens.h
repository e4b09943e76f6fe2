// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display objects of the screens outside a battle, each kept by its builder.
#include <memory>
#include <vector>

#include "screens/HelpMockup.h"
#include "screens/QuitPrompt.h"
#include "screens/BuyScreen.h"
#include "screens/ChatPanel.h"
#include "platform/Display.h"

namespace tarvoss {

struct MainMenuScreen {
    std::shared_ptr<tv::Group> gameMenuGroup;
    std::shared_ptr<tv::Image> coverScreen;
    std::shared_ptr<tv::Image> quickScreen;
    std::shared_ptr<tv::Image> bulletHoles[3];
    std::shared_ptr<tv::Image> campaignButton, skirmishButton, optionsButton, helpButton;
    std::shared_ptr<tv::Text> continueButton;  // when an unfinished battle is kept
    std::shared_ptr<tv::Text> continueRefusal;  // or why the one kept can't be resumed
    std::shared_ptr<tv::Text> onlineButton;
};

// The campaign's world map with its mission markers, or the briefing of the chosen mission.
struct CampaignScreen {
    std::shared_ptr<tv::Group> gameMenuGroup;
    std::shared_ptr<tv::Image> btnLevel[9];  // index = mission; only 1 .. MaxUnlocked are made
    std::shared_ptr<tv::Line> crossHorizontal, crossVertical;
    std::shared_ptr<tv::Image> backButton;   // above the layer, removed with it
    std::shared_ptr<tv::Image> startButton;  // the briefing's only way on
    std::shared_ptr<tv::Text> briefing;
};

// The in-game menu: loose objects over the paused battle, no layer of their own.
struct GameMenuScreen {
    std::shared_ptr<tv::Image> cover, resumeButton, quitButton, helpButton, soundButton, musicButton;
    std::shared_ptr<tv::Text> message;
    int messageNumber = 0;  // 1 .. 28, drawn when the menu opens
};

// A volume shown as a figure and a bar beside its buttons.
struct VolumeFigure {
    std::shared_ptr<tv::Text> figure;
    std::shared_ptr<tv::RectShape> bar;
};

// The volumes of effects and music, and the credits.
struct OptionsScreen {
    VolumeFigure fxFigure, musicFigure;
    std::shared_ptr<tv::Group> gameMenuGroup;
    std::shared_ptr<tv::Image> fxMinus, fxPlus, musicMinus, musicPlus, backButton;
    std::vector<std::shared_ptr<tv::RectShape>> toggles;  // the settings below the volumes
};

struct Screens {
    MainMenuScreen mainMenu;
    CampaignScreen campaign;
    GameMenuScreen gameMenu;
    BuyScreen buy;
    OptionsScreen options;
    HelpMockup help;
    ChatPanel chat;
    // The lobby screen and what it started: the server, the connection, a battle over it. It
    // outlives the screen, into the battle, and goes when the main menu comes back.
    std::shared_ptr<struct LobbySession> lobby;
};

}  // namespace tarvoss
