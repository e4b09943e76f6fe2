// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/GameWiring.h"

#include <memory>

#include "ai/ComputerPlayer.h"
#include "app/Navigation.h"
#include "battle/input/CommandModes.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/Victory.h"
#include "driver/StateDump.h"
#include "game/Game.h"
#include "maps/MapBuilders.h"
#include "maps/MapCatalogue.h"
#include "record/Recorder.h"
#include "screens/BuyMenu.h"
#include "screens/CampaignScreens.h"
#include "screens/GameMenu.h"
#include "screens/MainMenu.h"
#include "screens/Overlays.h"
#include "screens/QuitPrompt.h"
#include "screens/Screens.h"
#include "screens/StatsScreen.h"

namespace tarvoss {

// Gives the game its screens object and fills its hooks with the functions that record battles,
// run turns and computer players, and open menus, so that code holding a Game can reach them
// through g.hooks. Nothing is played or opened here; the functions are only stored.
void wireGame(Game& g) {
    g.screens = std::make_shared<Screens>();
    // A reference, so the assignments below land in the game itself and not in a copy.
    GameHooks& h = g.hooks;
    h.battleStarted = recordBattleStart;
    h.handedOver = recordHandOver;
    h.battleEnded = recordBattleEnd;
    h.battleLeft = recordBattleLeft;
    h.toggleFireMode = tankArmed;
    h.attachHumanControls = attachHumanHandlers;
    h.endTurn = endTurn;
    // Hook and function names can differ, as here and for toggleFireMode, so this list is where to
    // look up what a hook runs.
    h.checkVictory = toggleWin;
    h.detachHumanControls = detachHumanHandlers;
    h.lockArmedButton = setArmedButtonLocked;
    h.buildSkirmishMap = buildSkirmishMap;
    h.computerTurnBegins = beginComputerTurn;
    h.computerActs = nextComputerAction;
    h.openStatistics = statsScreen;
    h.openBuyMenu = buyMenu;
    h.openGameMenu = gameMenu;
    h.closeMainMenu = closeMainMenu;
    h.openMainMenu = mainMenu;
    h.startMission = campaignStart;
    h.openMenuDestination = openMenuDestination;
    h.coverOpened = raiseOverlays;
    h.playbackChanged = settleReplayedQuestion;
    h.stateHash = stateHash;
}

}  // namespace tarvoss
