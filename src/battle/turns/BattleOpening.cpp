// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/turns/BattleOpening.h"

#include "game/Game.h"
#include "battle/turns/DesktopBattle.h"
#include "battle/model/BattleState.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/rules/FogOfWar.h"
#include "battle/turns/HandOver.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "battle/turns/Victory.h"
#include "battle/turns/LeaveBattle.h"
#include "battle/turns/HintLayer.h"
#include "battle/model/PlayerLetters.h"

namespace tarvoss {

namespace {

// The selection marker, invisible until a move or shot shows it.
void addTarget(Game& g) {
    BattleState& b = g.battle;
    if (!b.GameObjects) return;
    tv::Vec2 at{0, 0};
    if (b.tankObjects.size() > 0 && b.tankObjects[1] && b.tankObjects[1]->view)
        at = {b.tankObjects[1]->x(), b.tankObjects[1]->y()};
    b.target = g.pf.display.newImage("target.png", at.x, at.y, b.GameObjects.get());
    b.target->name = "target";
    b.target->alpha = 0;
}

// Red's first turn starts at once, with no hand-over cover.
void startFirstTurn(Game& g) {
    const std::string& red = g.battle.colour(Colour::Red).player;
    if (red == "Computer") {
        computersTurn(g);
    } else if (red == "Human") {
        attachHumanHandlers(g);
    } else {
        endTurn(g);
    }
}

}  // namespace

BattleSettings skirmishSettings(const Game& g) {
    BattleSettings s;
    const BattleState& b = g.battle;
    for (std::size_t i = 0; i < kEveryColour.size(); ++i) {
        const ColourState& c = b.colour(kEveryColour[i]);
        s.players[i] = playerLetter(c);
        s.teams[i] = teamLetter(c.team);
    }
    s.fog = b.FogOfWarFlag == 1 ? 1 : 0;
    s.difficulty = std::clamp(b.diffStatus, 1, 10);
    s.number = b.mapSelected;
    s.randomMap = g.randomMapOptions;
    return s;
}

void beginNewBattle(Game& g, const BattleSettings& settings) {
    leaveBattle(g);
    g.hooks.battleStarted(g, settings);
    resetBattle(g);
}

void addGameScreen(Game& g) {
    beginNewBattle(g, skirmishSettings(g));
    if (!g.hooks.buildSkirmishMap(g, g.battle.mapSelected)) {
        g.print("no skirmish map " + std::to_string(g.battle.mapSelected));
        return;
    }
    openBattle(g);
}

void openBattle(Game& g) {
    clearBattleScreen(g);  // nothing of an earlier battle may stay attached or on the screen
    g.app.screen = "battle";
    statusBar(g);
    prepareTurnCover(g);
    attachDesktopFrame(g);
    addTarget(g);
    fogOfWar(g);
    startFirstTurn(g);
    nextTank(g);
    zoom(g);
    // A computer already plays the first turn: the opening zoom is the one the humans get when
    // that turn ends, as in every battle.
    if (g.battleScreen.computer.running) keepHumanZoom(g);
    if (auto hints = hintOverlay(g)) hints->toFront();  // the hints point at the status bar
}

}  // namespace tarvoss
