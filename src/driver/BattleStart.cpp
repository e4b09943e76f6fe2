#include "driver/BattleStart.h"

#include <iostream>

#include "app/Game.h"
#include "app/MainMenu.h"
#include "battle/model/BattleState.h"
#include "battle/turns/BattleOpening.h"
#include "maps/MapBuilders.h"
#include "maps/MapCatalogue.h"

namespace tarvoss {

namespace {

const char* playerFromLetter(char c) {
    switch (c) {
        case 'H': return "Human";
        case 'C': return "Computer";
        default: return "None";
    }
}

void setSkirmishSides(Game& g, const BattleRequest& r) {
    BattleState& b = g.battle;
    const SkirmishMapInfo& map = skirmishMapInfo(*r.skirmish);
    for (int i = 0; i < 4; ++i) {
        ColourState& c = b.colour(BattleState::kColours[i]);
        c.player = playerFromLetter(r.players[i]);
        c.team = std::string(1, map.alliances[i] == '.' ? r.teams[i] : map.alliances[i]);
    }
    b.FogOfWarFlag = r.fog;
    b.diffStatus = r.difficulty;
    b.mapSelected = *r.skirmish;
}

// The campaign's fixed settings; the mission's builder then sets its own sides.
void setMissionSides(Game& g, int mission) {
    BattleState& b = g.battle;
    for (const char* name : BattleState::kColours) {
        ColourState& c = b.colour(name);
        c.player = std::string(name) == "Red" ? "Human" : "None";
        c.team = "-";
    }
    b.FogOfWarFlag = 1;
    b.diffStatus = 1;
    b.levelChoice = "Campaign0" + std::to_string(mission);
}

}  // namespace

bool startBattle(Game& g, const BattleRequest& request, std::string* error) {
    closeMainMenu(g);
    if (request.skirmish) {
        setSkirmishSides(g, request);
        addGameScreen(g);
    } else if (request.mission) {
        // The briefing's start button: the campaign's fixed settings, the reset, the mission.
        setMissionSides(g, *request.mission);
        resetBattle(g);
        buildMission(g, *request.mission);
        openBattle(g);
    } else {
        *error = "no battle was asked for";
        return false;
    }
    return true;
}

int runSimulation(Game& g, const Options& options) {
    std::cerr << "tarvoss: --simulate needs the computer player, which is not in this build yet\n";
    return 2;
}

}  // namespace tarvoss
