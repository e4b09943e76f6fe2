// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the battle must start something that lives in a layer above it: the record, the
// computer player, a screen, the driver's state hash. The battle calls these; the program's
// start-up (wireGame) fills them in, so the lower layers never include the upper ones.
#include <functional>
#include <string>

namespace tarvoss {

struct Game;
struct BattleSettings;

struct GameHooks {
    // The record of the battle in progress.
    std::function<void(Game&, const BattleSettings&)> battleStarted;
    std::function<void(Game&)> handedOver;  // a turn was handed to the next colour
    std::function<void(Game&)> battleEnded;  // won, drawn or lost
    std::function<void(Game&)> battleLeft;   // left for another screen, finished or not

    // The human's controls, as a shot or a detonation changes them: the fire mode switched
    // back, the handler set taken off and put back, the armed button held while a shell flies.
    std::function<void(Game&)> toggleFireMode;
    std::function<void(Game&)> attachHumanControls;
    std::function<void(Game&)> detachHumanControls;
    std::function<void(Game&, bool)> lockArmedButton;

    // The turn cycle, as the human's controls reach it: the turn symbol ends the turn, and
    // every frame of a human turn looks for a side left alone.
    std::function<void(Game&)> endTurn;
    std::function<void(Game&)> checkVictory;

    // Lays a skirmish map (1..12) with its forces; false when there is no such map.
    std::function<bool(Game&, int)> buildSkirmishMap;

    // The computer colour whose turn it is: buying or planning at the turn's start, then each
    // next shot or move until it has nothing left to do.
    std::function<void(Game&)> computerTurnBegins;
    std::function<void(Game&)> computerActs;

    // Screens opened from within a battle or a replay.
    std::function<void(Game&)> openStatistics;
    std::function<void(Game&)> openBuyMenu;
    std::function<void(Game&)> openGameMenu;
    std::function<void(Game&)> closeMainMenu;
    std::function<void(Game&)> openMainMenu;
    std::function<void(Game&)> startMission;  // the chosen campaign mission, as its briefing starts it
    std::function<void(Game&, const std::string&)> openMenuDestination;  // a main-menu button's screen
    // A cover went over the battle (a turn's, with its keys, or the battle's end): what stays over
    // every screen comes back on top.
    std::function<void(Game&)> coverOpened;

    // A record began or ended being played again (a resume or a replay): a quit question it
    // asked goes with it, or is the player's once a resume has caught up.
    std::function<void(Game&)> playbackChanged;

    // The state hash the driver's "hash" command prints.
    std::function<std::string(Game&)> stateHash;
};

}  // namespace tarvoss
