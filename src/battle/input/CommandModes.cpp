// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/CommandModes.h"

#include <algorithm>

#include "battle/model/Catalogue.h"
#include "game/Game.h"
#include "battle/input/MapOverview.h"
#include "game/Listeners.h"
#include "game/QuitPromptState.h"
#include "battle/input/BattleKeys.h"
#include "battle/rules/Effects.h"
#include "battle/rules/Movement.h"
#include "battle/input/UnitGestures.h"
#include "battle/input/Camera.h"
#include "battle/rules/FogOfWar.h"
#include "battle/input/StatusBar.h"

namespace tarvoss {

namespace {

using UnitHandler = bool (*)(Game&, Unit&, const tv::TouchEvent&);

void openGameMenu(Game& g) { g.hooks.openGameMenu(g); }
void openBuyMenu(Game& g) { g.hooks.openBuyMenu(g); }

// The Next button shows the colour's live units with moves left, and its base.
bool qualifiesForNext(const Game& g, const Unit& u) {
    return u.view && u.colour == g.battle.WhoseTurn && u.lives > 0 && (u.moves > 0 || isBase(u));
}

// The mode is read once, when the set is attached; the chosen handler then stays with the unit
// until the set is rebuilt. Whether a unit flies matters only in move mode, its fire kind only in
// fire mode.
UnitHandler handlerFor(const Game& g, const Unit& u) {
    if (g.battle.armed == 0) return flies(u) ? tankMove2 : tankMove;
    switch (fireKindOf(u)) {
        case FireKind::Area: return tankShoot2;
        case FireKind::Detonate: return tankShoot3;
        case FireKind::Gun: break;
    }
    return tankShoot;
}

void attachControl(Game& g, const std::shared_ptr<tv::Image>& control, std::function<void()> action) {
    if (!control) return;
    attachTap(g, *control, [action = std::move(action)](const tv::TapEvent&) {
        action();
        return true;
    });
    // Listed so that detachHumanHandlers can take the tap off again; a control attached past this
    // list would keep its handler after the turn.
    g.battleScreen.human.controls.push_back(control);
}

void attachArmedButton(Game& g) {
    attachControl(g, g.battleScreen.armedButton, [&g] { tankArmed(g); });
}

void attachUnitHandlers(Game& g) {
    for (const UnitPtr& u : g.battle.tankObjects) {
        if (!u || !u->view || !commandable(g, *u)) continue;
        UnitHandler handler = handlerFor(g, *u);
        // The handler holds the unit weakly: it doesn't keep a removed unit alive, and a touch
        // that arrives after the unit is gone is reported as not taken.
        std::weak_ptr<Unit> weak = u;
        attachTouch(g, *u->view, [&g, weak, handler](const tv::TouchEvent& ev) {
            auto unit = weak.lock();
            return unit ? handler(g, *unit, ev) : false;
        });
        g.battleScreen.human.units.push_back(u->view);
    }
}

void addHumanHandlers(Game& g) {
    BattleScreen& s = g.battleScreen;
    HumanHandlerSet& h = s.human;
    // Brought up to date before the buy button is decided on below, since the base may have fallen
    // since the last attach.
    g.battle.BaseFlag = ownsLiveBase(g) ? 1 : 0;
    // While the lock is on, the button stays without a handler; setArmedButtonLocked adds it on
    // unlocking.
    if (!s.armedLocked) attachArmedButton(g);
    attachControl(g, s.nextButton, [&g] { nextTank(g); });
    attachControl(g, s.zoomButton, [&g] { zoom(g); });
    attachUnitHandlers(g);
    h.frames.push_back(onFrame(g, [&g] { decoyFlagUpdate(g); }));
    h.frames.push_back(onFrame(g, [&g] { g.hooks.checkVictory(g); }));
    h.key = onKeys(g, [&g](const tv::KeyEvent& ev) { return onKeyEvent(g, ev); });
    attachControl(g, s.menuButton, [&g] { openGameMenu(g); });
    if (g.battle.BaseFlag == 1) {
        s.buyButton = addStatusBarItem(g, "BuyButton.png", kBuyButtonY, "buyButton");
        // Remembers that this set made the button, so that detaching also removes it from the
        // display.
        h.madeBuyButton = s.buyButton != nullptr;
        attachControl(g, s.buyButton, [&g] { openBuyMenu(g); });
    }
    holdWorldDrag(g, DragOwner::Human);
    attachControl(g, s.turnSymbol, [&g] { g.hooks.endTurn(g); });
    h.frames.push_back(onFrame(g, [&g] { updateTankSmoke(g); }));
    h.attached = true;
    overviewButtonTakesTaps(g, true);
}

}  // namespace

void detachHumanHandlers(Game& g) {
    BattleScreen& s = g.battleScreen;
    HumanHandlerSet& h = s.human;
    if (!h.attached) return;
    // The lists hold weak references, as views and controls may be destroyed during the turn;
    // those are skipped.
    for (const auto& weak : h.units)
        if (auto view = weak.lock()) detachTouch(g, *view);
    for (const auto& weak : h.controls)
        if (auto control = weak.lock()) detachTap(g, *control);
    h.frames.clear();
    h.key.reset();
    // Gives up only the human turn's hold; the drag stays attached while another owner still has
    // one.
    releaseWorldDrag(g, DragOwner::Human);
    overviewButtonTakesTaps(g, false);
    closeMapOverview(g);
    if (h.madeBuyButton && s.buyButton) {
        s.buyButton->removeSelf();
        s.buyButton = nullptr;
    }
    // Empties the lists and clears the attached flag, so a second detach returns at once.
    h = HumanHandlerSet{};
}

bool commandable(const Game& g, const Unit& u) {
    return u.colour == g.battle.WhoseTurn && !isBase(u) && u.removeN < 3;
}

void attachHumanHandlers(Game& g) {
    detachHumanHandlers(g);  // a second attach replaces the set rather than doubling it
    addHumanHandlers(g);
}

bool humanHandlersAttached(const Game& g) { return g.battleScreen.human.attached; }

void tankArmed(Game& g) {
    // The unit handlers were picked for the old mode, so the set comes off, the mode flips and the
    // set is built anew. Flipping armed alone would leave units moving in fire mode.
    detachHumanHandlers(g);
    g.battle.armed = g.battle.armed == 0 ? 1 : 0;
    showArmedButton(g);
    attachHumanHandlers(g);
    g.print("armed = " + std::to_string(g.battle.armed));
}

void nextTank(Game& g) {
    BattleState& b = g.battle;
    // Finds the highest qualifying id, after which the walk below starts again from 1.
    for (int id = b.tankObjects.size(); id >= 1; --id)
        if (b.tankObjects[id] && qualifiesForNext(g, *b.tankObjects[id])) {
            b.MaxQ = id;
            break;
        }
    // Copied first, because the loop overwrites nextT with 1 at each id that doesn't qualify.
    int from = b.nextT;
    for (int id = std::max(from, 1); id <= b.tankObjects.size(); ++id) {
        const Unit* u = b.tankObjects[id].get();
        if (u && qualifiesForNext(g, *u)) {
            b.setx = u->x() - tv::Platform::kScreenW / 2;
            b.sety = u->y() - tv::Platform::kScreenH / 2;
            // With ids 2, 5 and 7 qualifying and nextT at 3, this press shows 5 and stores 6; the
            // next shows 7 and, as 8 is past MaxQ, stores 1; the one after shows 2.
            b.nextT = id + 1 > b.MaxQ ? 1 : id + 1;
            break;
        }
        b.nextT = 1;
    }
    if (from > b.tankObjects.size()) b.nextT = 1;  // nothing left to walk from there
    g.print("nextT " + std::to_string(b.nextT));
    // When no unit was found, setx and sety still hold their earlier values and the camera is
    // placed by those.
    placeCamera(g, b.setx, b.sety);
}

bool onKeyEvent(Game& g, const tv::KeyEvent& ev) {
    // One press is one action: the release of a key that took the turn at a hand-over must
    // not open the menu as well.
    if (!screenTakesKey(ev)) return false;
    // Other phases are reported as handled but do nothing.
    if (ev.phase != "down") return true;
    if (ev.keyName == "back") openGameMenu(g);
    else battleKey(g, ev);
    // The result of battleKey is not passed on: a key it doesn't know counts as handled too.
    return true;
}

bool armedButtonLocked(const Game& g) { return g.battleScreen.armedLocked; }

void setArmedButtonLocked(Game& g, bool locked) {
    BattleScreen& s = g.battleScreen;
    if (s.armedLocked == locked) return;
    s.armedLocked = locked;
    // With no set attached, storing the flag is enough, as addHumanHandlers reads it at the next
    // attach.
    if (!s.human.attached || !s.armedButton) return;
    if (locked) {
        detachTap(g, *s.armedButton);
    } else if (!s.armedButton->onTap) {
        // Reached only if the button has no tap handler, so unlocking can't attach a second one.
        attachArmedButton(g);
    }
}

}  // namespace tarvoss
