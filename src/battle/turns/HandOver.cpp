// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over between two humans sharing the device: the battlefield goes behind a cover
// with the next colour's big symbol, and that player taps it (or presses back) to play.
#include "battle/turns/HandOver.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "game/Game.h"
#include "game/Listeners.h"
#include "game/QuitPromptState.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/input/StatusBar.h"
#include "battle/turns/TurnCycle.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

constexpr const char* kCoverPicture = "CoverScreen.png";

// Enter or E pressed again this soon after the cover was taken (pressed twice, or a key that
// bounces) would end the new turn before its player had seen it: such a press is let go. A
// held key does not repeat (the window sends one press); touches and the mouse are not held
// back. 24 steps: 0.4 s.
constexpr std::int64_t kTurnKeyGuardSteps = 24;

bool endsTurn(const std::string& keyName) { return keyName == "enter" || keyName == "e"; }

// In front of every listener and the record, so a press let go is not part of the battle at
// all: a replay plays exactly what was recorded. It takes itself off at the first event of any
// kind after its time (a player on touch or mouse alone never presses a key), once the releases
// of the presses it took have come.
void guardTurnKeys(Game& g) {
    const std::int64_t takenAt = g.pf.clock.frame();
    auto self = std::make_shared<tv::ListenerId>(0);
    auto held = std::make_shared<std::set<std::string>>();
    *self = g.pf.input.addFrontListener([&g, takenAt, self, held](const tv::InputEvent& ev) {
        const bool isKey = ev.kind == tv::InputEvent::Kind::Key;
        if (isKey && ev.keyPhase == "up" && held->erase(ev.keyName)) return true;
        if (g.pf.clock.frame() - takenAt >= kTurnKeyGuardSteps) {
            if (held->empty()) g.pf.input.removeListener(*self);
            return false;
        }
        if (!isKey || ev.keyPhase != "down" || !endsTurn(ev.keyName)) return false;
        held->insert(ev.keyName);
        return true;
    });
}

// The camera goes to the colour's first live record (any type); with none it stays on the
// point chosen last.
void lookAtFirstLiveRecord(Game& g) {
    BattleState& b = g.battle;
    for (const UnitPtr& u : b.tankObjects) {
        if (u && u->view && u->colour == b.WhoseTurn && u->lives > 0) {
            b.setx = u->x() - tv::Platform::kScreenW / 2;
            b.sety = u->y() - tv::Platform::kScreenH / 2;
            break;
        }
    }
    placeCamera(g, b.setx, b.sety);
}

// The banner stays in view above the cover, as a device's advert would.
void keepAdvertOnTop(Game& g) {
    for (const auto& child : g.pf.display.stage().children())
        if (child->name == "advertBanner") {
            child->toFront();
            return;
        }
}

// What to do, under the big symbol, for a player new to the game.
void showHandOverLine(Game& g) {
    BattleScreen& s = g.battleScreen;
    float y = tv::Platform::kScreenH / 2 + s.turnSymbolButton->height() / 2 + 28;
    const std::string line =
        tv::tr("%1's turn — click the symbol or press Enter", {tv::tr(colourText(g.battle.WhoseTurn))});
    s.handOverLine = g.pf.display.newText(line, tv::Platform::kScreenW / 2, y, tv::Font::Calibri, 26);
    s.handOverLine->name = "handOverLine";
    s.handOverLine->color = {255, 255, 255};
    keepAdvertOnTop(g);
}

}  // namespace

void prepareTurnCover(Game& g) { g.pf.assets.prepare(kCoverPicture); }

void showTurnCover(Game& g) {
    BattleScreen& s = g.battleScreen;
    removeTurnCover(g);
    const float cx = tv::Platform::kScreenW / 2, cy = tv::Platform::kScreenH / 2;
    s.coverScreen = g.pf.display.newImage(kCoverPicture, cx, cy);
    s.coverScreen->name = "coverScreen";
    s.turnSymbolButton = g.pf.display.newImage(symbolPicture(g.battle.WhoseTurn, true), cx, cy);
    s.turnSymbolButton->name = "turnSymbolButton";
    keepAdvertOnTop(g);
}

void removeTurnCover(Game& g) {
    BattleScreen& s = g.battleScreen;
    for (auto* item : {&s.coverScreen, &s.turnSymbolButton}) {
        if (!*item) continue;
        detachTap(g, **item);
        (*item)->removeSelf();
        *item = nullptr;
    }
    if (s.movePctTxt) s.movePctTxt->removeSelf();
    s.movePctTxt = nullptr;
    if (s.handOverLine) s.handOverLine->removeSelf();
    s.handOverLine = nullptr;
}

void endTurn2(Game& g) {
    BattleScreen& s = g.battleScreen;
    detachHumanHandlers(g);
    showTurnSymbol(g);
    lookAtFirstLiveRecord(g);
    // Online the next player sits at another screen: no cover to hide their own side behind
    // (the turn is taken at once, which also takes away a computer's cover still up).
    if (g.app.online.inBattle) return endTurn3(g);
    showTurnCover(g);
    showHandOverLine(g);
    attachTap(g, *s.turnSymbolButton, [&g](const tv::TapEvent&) {
        endTurn3(g);
        return true;
    });
    s.handOverKey.reset();
    s.handOverKey = onKeys(g, [&g](const tv::KeyEvent& ev) { return onKeyEvent_EndTurn(g, ev); });
    g.hooks.coverOpened(g);
}

void endTurn3(Game& g) {
    BattleScreen& s = g.battleScreen;
    if (s.turnSymbolButton) detachTap(g, *s.turnSymbolButton);
    s.handOverKey.reset();
    // Online the cover is never seen; a record played again takes it as recorded.
    if (!g.app.online.inBattle && !playingBack(g.recording)) guardTurnKeys(g);
    attachHumanHandlers(g);
    removeTurnCover(g);
    g.pf.advert.hide();
}

bool onKeyEvent_EndTurn(Game& g, const tv::KeyEvent& ev) {
    // The press takes the turn; this handler is gone before the release arrives.
    if (!screenTakesKey(ev)) return false;
    bool takesTurn = ev.keyName == "back" || ev.keyName == "enter" || ev.keyName == "e";
    if (takesTurn && ev.phase == "down" && g.battleScreen.handOverKey.attached()) endTurn3(g);
    return true;
}

}  // namespace tarvoss
