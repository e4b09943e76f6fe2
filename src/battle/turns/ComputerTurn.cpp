// SPDX-License-Identifier: GPL-3.0-or-later
// A computer colour's turn: it runs behind the cover with a progress figure, at zoom 1, and
// gives the human's zoom back when it ends.
#include "battle/turns/ComputerTurn.h"

#include <cmath>

#include "game/Game.h"
#include "game/Listeners.h"
#include "battle/rules/Effects.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/rules/FogOfWar.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/HandOver.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"
#include "battle/rules/Onlooker.h"
#include "battle/turns/WatchComputer.h"

namespace tarvoss {

namespace {

constexpr double kFirstActionDelayMs = 1000;
constexpr float kProgressTextSize = 60;

}  // namespace

// Creates the text on the first call and only rewrites it afterwards, so it can be called whenever
// movePct or totalMoves changes.
void showComputerProgress(Game& g) {
    BattleScreen& s = g.battleScreen;
    BattleState& b = g.battle;
    if (!s.movePctTxt) {
        float symbolBottom = tv::Platform::kScreenH / 2;
        if (s.turnSymbolButton) symbolBottom += s.turnSymbolButton->height() / 2;
        // The text goes 60 x 0.6 = 36 below the symbol's lower edge, or below the middle of the
        // screen when there is no symbol.
        s.movePctTxt = g.pf.display.newText("0%", tv::Platform::kScreenW / 2, symbolBottom + kProgressTextSize * 0.6f,
                                            tv::Font::Calibri, kProgressTextSize);
        s.movePctTxt->color = {255, 255, 255};
        s.movePctTxt->name = "movePctTxt";
    }
    // Despite its name movePct is a count of moves, not a percentage: 2 of 3 gives 66.7, shown as
    // 67%. A side with no moves shows 0% instead of dividing by zero.
    int pct = b.totalMoves > 0 ? static_cast<int>(std::lround(100.0 * b.movePct / b.totalMoves)) : 0;
    s.movePctTxt->setText(std::to_string(pct) + "%");
}

namespace {

// Adds up the moves of the colour in turn. Wrecks stay out even if they have moves: units with 3
// and 2 moves and a wreck with 4 give 5.
int movesLeft(const Game& g) {
    int total = 0;
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->colour == g.battle.WhoseTurn && u->moves > 0 && u->lives > 0) total += u->moves;
    return total;
}

void attachComputerHandlers(Game& g) {
    ComputerTurnState& c = g.battleScreen.computer;
    holdWorldDrag(g, DragOwner::Computer);
    c.frames.push_back(onFrame(g, [&g] { toggleWin(g); }));
    c.frames.push_back(onFrame(g, [&g] { updateTankSmoke(g); }));
}

}  // namespace

// The order matters: the human's zoom is kept before the scale becomes 1, or 1 would be given back
// at the end. The counters are set before the progress figure is drawn, so it doesn't start from
// the previous turn's values.
void computersTurn(Game& g) {
    BattleState& b = g.battle;
    g.print("IT IS NOW " + colourText(b.WhoseTurn) + "'s TURN TO PLAY");
    keepHumanZoom(g);
    setZoomScale(g, 1);
    showTurnCover(g);
    b.movePct = 0;
    b.totalMoves = movesLeft(g);
    showComputerProgress(g);
    detachHumanHandlers(g);
    b.BaseFlag = 0;  // no buy button while the computer plays
    attachComputerHandlers(g);
    // Set before the opening delay starts, because startComputerActions does nothing unless the
    // turn is running.
    g.battleScreen.computer.running = true;
    g.hooks.computerTurnBegins(g);  // its purchases count in totalMoves
    if (b.FogOfWarFlag == 1) fogOfWar(g);
    turnTimer(g, kFirstActionDelayMs, [&g] { startComputerActions(g); });
    if (wantsComputerTurnShown(g)) watchComputerTurn(g, loneHuman(g));
    g.hooks.coverOpened(g);
}

void keepHumanZoom(Game& g) {
    g.battle.KeepScaleX = g.battle.ScaleX;
    g.battle.KeepScaleY = g.battle.ScaleY;
}

// The firing comes first; when nothing can fire it leads on to the movement, and the
// movement back to the firing, until no unit has a move left.
void startComputerActions(Game& g) {
    // Checked again here because the turn or the battle may have ended during the opening delay.
    if (!g.battleScreen.computer.running || g.battleScreen.battleOver || !winnerEmblem(g).empty()) return;
    g.hooks.computerActs(g);
}

bool computerCoverUp(const Game& g) {
    const BattleScreen& s = g.battleScreen;
    return s.computer.running && !s.battleOver && s.coverScreen && s.coverScreen->parent() && !computerTurnWatched(g);
}

void drawComputerCover(Game& g, float drawnAlpha) {
    BattleScreen& s = g.battleScreen;
    for (tv::DisplayObject* part : {static_cast<tv::DisplayObject*>(s.coverScreen.get()),
                                    static_cast<tv::DisplayObject*>(s.turnSymbolButton.get()),
                                    static_cast<tv::DisplayObject*>(s.movePctTxt.get())})
        if (part) part->drawnAlpha = drawnAlpha;
}

void showComputerTurnOnField(Game& g) {
    if (g.battleScreen.computer.running) drawComputerCover(g, 0);
}

// A second call does nothing, since the state reset below clears running. That reset comes before
// endTurn so that it can't wipe the state of a computer turn that follows.
void endComputerTurn(Game& g) {
    BattleScreen& s = g.battleScreen;
    BattleState& b = g.battle;
    if (!s.computer.running) return;
    endComputerWatch(g);
    removeTurnCover(g);
    s.computer.frames.clear();
    releaseWorldDrag(g, DragOwner::Computer);
    s.computer = ComputerTurnState{};
    // The zoom goes back before endTurn: with a human zoom of 0.75, a following computer turn then
    // keeps 0.75 again and not this turn's 1.
    setZoomScale(g, b.KeepScaleX);
    attachHumanHandlers(g);
    endTurn(g);
}

}  // namespace tarvoss
