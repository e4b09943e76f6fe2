// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving a battle: nothing of the turn engine may stay attached or pending afterwards.
#include "battle/turns/LeaveBattle.h"

#include "game/Game.h"
#include "battle/turns/DesktopBattle.h"
#include "game/Listeners.h"
#include "battle/rules/Projectile.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/HandOver.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"
#include "battle/turns/HintLayer.h"

namespace tarvoss {

namespace {

// Takes the pointer by reference so that the caller's own field becomes null, which makes a second
// call do nothing.
void removeObject(Game& g, std::shared_ptr<tv::Image>& obj) {
    if (!obj) return;
    detachTap(g, *obj);
    obj->removeSelf();
    obj = nullptr;
}

}  // namespace

void detachBattleHandlers(Game& g) {
    BattleScreen& s = g.battleScreen;
    detachHumanHandlers(g);
    // The cover and the quit control are up only in some phases of a battle, so each is tested
    // before its tap is detached.
    if (s.turnSymbolButton) detachTap(g, *s.turnSymbolButton);
    s.handOverKey.reset();
    s.computer.frames.clear();
    s.computer = ComputerTurnState{};
    releaseWorldDragAll(g);
    if (s.quitButton) detachTap(g, *s.quitButton);
    s.armedLocked = false;
}

void clearBattleScreen(Game& g) {
    BattleScreen& s = g.battleScreen;
    endShotInFlight(g);
    cancelTurnTimers(g);
    detachBattleHandlers(g);
    removeTurnCover(g);
    for (auto* obj : {&s.winSymbol, &s.winText, &s.quitButton}) removeObject(g, *obj);
    if (s.drawText) s.drawText->removeSelf();
    // The status bar hangs on g.battle, which the reset of the battle screen below does not touch,
    // so it is set to null by hand.
    if (g.battle.InfoBar) g.battle.InfoBar->removeSelf();
    g.battle.InfoBar = nullptr;
    if (g.pf.advert.isShowing()) g.pf.advert.hide();
    clearDesktopView(g);
    if (s.handOverLine) s.handOverLine->removeSelf();
    // Comes last: the steps above need the pointers and handles that this reset drops.
    s = BattleScreen{};
}

void leaveBattle(Game& g) {
    // The hook runs first, while the battle screen's state is still there.
    g.hooks.battleLeft(g);
    clearBattleScreen(g);
    if (auto hints = hintOverlay(g)) hints->removeSelf();  // a battle left before its hints faded
}

}  // namespace tarvoss
