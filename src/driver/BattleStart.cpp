// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/BattleStart.h"

#include "game/Game.h"
#include "screens/MainMenu.h"
#include "battle/model/BattleState.h"
#include "battle/model/PlayerLetters.h"
#include "battle/turns/BattleOpening.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "screens/CampaignScreens.h"
#include "maps/MapCatalogue.h"

namespace tarvoss {

namespace {

// A mission's sides are the mission's; a V given for a colour that plays hands it to the
// Veteran (a human colour too: the Veteran then plays it in the human's place).
void setMissionComputers(Game& g, const BattleRequest& r) {
    if (!r.playersGiven) return;
    for (int i = 0; i < 4; ++i) {
        ColourState& c = g.battle.colour(kEveryColour[static_cast<std::size_t>(i)]);
        if (r.players[i] != 'V' || c.player == "None") continue;
        c.player = "Computer";
        c.computer = "Veteran";
    }
    // Red's turn, opened for a human, goes to the computer at once.
    BattleState& b = g.battle;
    if (b.colour(b.WhoseTurn).player == "Computer" && !g.battleScreen.computer.running && !g.battleScreen.battleOver)
        computersTurn(g);
}

void setSkirmishSides(Game& g, const BattleRequest& r) {
    BattleState& b = g.battle;
    const SkirmishMapInfo& map = skirmishMapInfo(*r.skirmish);
    setPlayers(b, r.players);
    for (int i = 0; i < 4; ++i) {
        ColourState& c = b.colour(kEveryColour[static_cast<std::size_t>(i)]);
        // A map that fixes an alliance keeps it; one that only sets it (and lets the player
        // change it) takes the alliance asked for, as the setup screen would.
        const bool fixedByMap = map.alliances[i] != '.' && !map.unlocks;
        c.team = teamLettered(fixedByMap ? map.alliances[i] : r.teams[i]).value_or(Team::None);  // checked letters
    }
    b.FogOfWarFlag = r.fog;
    b.diffStatus = r.difficulty;
    b.mapSelected = *r.skirmish;
}

}  // namespace

bool startBattle(Game& g, const BattleRequest& request, std::string* error) {
    closeMainMenu(g);
    if (request.skirmish) {
        setSkirmishSides(g, request);
        addGameScreen(g);
    } else if (request.mission) {
        // The mission as its briefing's start button starts it.
        g.battle.levelChoice = "Campaign0" + std::to_string(*request.mission);
        campaignStart(g);
        setMissionComputers(g, request);
    } else {
        *error = "no battle was asked for";
        return false;
    }
    return true;
}

}  // namespace tarvoss
