// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/turns/WatchComputer.h"

#include <algorithm>

#include "game/Game.h"
#include "game/QuitPromptState.h"
#include "game/Widgets.h"
#include "battle/input/Camera.h"
#include "battle/rules/FogOfWar.h"
#include "battle/rules/Onlooker.h"
#include "battle/input/StatusBar.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

constexpr int kSkipStepsPerFrame = 32;
constexpr std::int64_t kCatchUpStepsAtMost = 60;  // a second of the battle in one frame of the window
constexpr tv::Vec2 kCaptionAt{tv::Platform::kScreenW / 2 + 35, 22};  // clear of the status bar
constexpr tv::Vec2 kCaptionSize{440, 34};

ComputerWatch& watch(Game& g) { return g.battleScreen.desk.watch; }

std::string captionText(const ComputerWatch& w, Colour colour) {
    const char* text = w.skipping ? N_("%1 is playing  -  Enter: skip, skipping to the end")
                       : w.fast   ? N_("%1 is playing  -  Enter: skip, 2x (S: real speed)")
                                  : N_("%1 is playing  -  Enter: skip, S: 2x");
    return tv::tr(text, {tv::tr(colourText(colour))});
}

void showCaption(Game& g) {
    ComputerWatch& w = watch(g);
    if (w.caption) w.caption->removeSelf();
    w.caption = g.pf.display.newGroup();
    w.caption->name = "watchCaption";
    addPanel(g, *w.caption, kCaptionAt, kCaptionSize);
    addLabel(g, *w.caption, captionText(w, g.battle.WhoseTurn), kCaptionAt, 20)->name = "watchCaptionText";
}

bool onWatchKey(Game& g, const tv::KeyEvent& ev) {
    if (!screenTakesKey(ev)) return false;
    if (ev.phase != "down") return true;
    ComputerWatch& w = watch(g);
    if (ev.keyName == "enter" || ev.keyName == "e") w.skipping = true;
    else if (ev.keyName == "s") w.fast = !w.fast;
    else return true;
    showCaption(g);
    return true;
}

// The unit that spent a move or a shot since the last frame, or that is still moving, is the
// one to look at.
int actingUnit(Game& g) {
    ComputerWatch& w = watch(g);
    int actor = w.actor;
    for (const UnitPtr& u : g.battle.tankObjects) {
        if (!u || !u->view || u->colour != g.battle.WhoseTurn) continue;
        auto now = std::make_pair(u->moves, u->shots);
        auto seen = w.movesShots.find(u->id);
        if (seen != w.movesShots.end() && (now.first < seen->second.first || now.second < seen->second.second))
            actor = u->id;
        w.movesShots[u->id] = now;
    }
    return actor;
}

void followActor(Game& g) {
    ComputerWatch& w = watch(g);
    w.actor = actingUnit(g);
    UnitPtr* unit = g.battle.tankObjects.find(w.actor);
    if (!unit || !*unit || !(*unit)->view || !onlookerSees(g, **unit)) return;  // nothing hidden is pointed at
    const float s = g.battle.ScaleX;
    moveWorldLayer(g, tv::Platform::kScreenW / 2 - s * (*unit)->x(), tv::Platform::kScreenH / 2 - s * (*unit)->y());
}

}  // namespace

bool wantsComputerTurnShown(const Game& g) { return g.app.computerTurnsShown == 1 && loneHuman(g) != Colour::None; }

bool computerTurnWatched(const Game& g) { return g.battleScreen.desk.watch.active; }

void watchComputerTurn(Game& g, Colour onlooker) {
    endComputerWatch(g);
    ComputerWatch& w = watch(g);
    w.active = true;
    w.onlooker = onlooker;
    drawComputerCover(g, 0);
    showTurnSymbol(g);  // the bar shows who plays, as in a human's turn
    showCaption(g);
    w.keys = g.pf.input.addKeyListener([&g](const tv::KeyEvent& ev) { return onWatchKey(g, ev); });
    drawFogFor(g, onlooker);
}

void updateComputerWatch(Game& g) {
    if (!computerTurnWatched(g)) return;
    if (!g.battleScreen.computer.running || g.battleScreen.battleOver) {
        endComputerWatch(g);
        return;
    }
    drawComputerCover(g, 0);
    drawFogFor(g, watch(g).onlooker);
    followActor(g);
}

void endComputerWatch(Game& g) {
    ComputerWatch& w = watch(g);
    if (!w.active) return;
    if (w.caption) w.caption->removeSelf();
    if (w.keys) g.pf.input.removeListener(w.keys);
    drawComputerCover(g, -1);
    clearDrawnFog(g);
    w = ComputerWatch{};
}

int stepsPerFrameWanted(const Game& g, int computerSpeed) {
    if (computerCoverUp(g)) return computerSpeed;
    // Online, a screen that waited for word from the player in turn makes up the steps it was
    // told of, or it would stay that far behind them for the rest of the turn.
    if (g.app.online.stepsInHand > 0)
        return 1 + static_cast<int>(std::min<std::int64_t>(g.app.online.stepsInHand, kCatchUpStepsAtMost));
    const ComputerWatch& w = g.battleScreen.desk.watch;
    if (!w.active) return 1;
    if (w.skipping) return std::max(computerSpeed, kSkipStepsPerFrame);
    return w.fast ? 2 : 1;
}

}  // namespace tarvoss
