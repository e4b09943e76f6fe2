// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/turns/Victory.h"
#include "battle/turns/LeaveBattle.h"

#include <array>

#include "battle/model/Catalogue.h"

#include "game/Caption.h"
#include "game/Game.h"
#include "platform/Translation.h"
#include "game/Listeners.h"
#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "battle/turns/TurnCycle.h"
#include "battle/turns/HandOver.h"
#include "battle/input/StatusBar.h"
#include "game/TurnTimers.h"

namespace tarvoss {

namespace {

constexpr float kWinSymbolX = 257, kWinTextX = 607, kWinY = 240;
constexpr float kQuitX = 800, kQuitY = 430;

// False when nobody has units left, because the given colour must itself have some.
bool onlyColourLeft(const Game& g, Colour colour) {
    for (Colour c : kEveryColour)
        if ((g.battle.colour(c).units > 0) != (c == colour)) return false;
    return true;
}

void putOutEmptyColours(Game& g) {
    static const std::string kOut = "None";
    for (Colour colour : kEveryColour) {
        ColourState& c = g.battle.colour(colour);
        if (c.units != 0) continue;
        // Any player text other than Human or Computer makes handTurnOn pass the colour over.
        c.player = kOut;
        c.team = Team::None;
    }
}

std::shared_ptr<tv::Image> screenImage(Game& g, const std::string& picture, float x, float y, const char* name) {
    auto image = g.pf.display.newImage(picture, x, y);
    image->name = name;
    return image;
}

// The battle's handlers stop, the status bar fades out and the camera drag stays, so the
// player may look over the battlefield; a computer's cover comes down.
void stopTheBattle(Game& g) {
    BattleScreen& s = g.battleScreen;
    // Set before anything else, so that toggleWin and endTurn return at once if they are called
    // from here on.
    s.battleOver = true;
    g.hooks.battleEnded(g);
    detachHumanHandlers(g);
    s.computer.frames.clear();
    if (g.battle.InfoBar) g.battle.InfoBar->alpha = 0;
    // The victory takes its hold on the drag before the computer's is released, so there is no
    // moment without a holder.
    holdWorldDrag(g, DragOwner::Victory);
    releaseWorldDrag(g, DragOwner::Computer);
    // Has to read the running flag before the next line resets it.
    if (s.computer.running) removeTurnCover(g);
    s.computer = ComputerTurnState{};
}

void declareVictory(Game& g, const std::string& emblem) {
    BattleScreen& s = g.battleScreen;
    s.winSymbol = screenImage(g, emblem, kWinSymbolX, kWinY, "winSymbol");
    s.winText = screenImage(g, "WinText.png", kWinTextX, kWinY, "winText");
    stopTheBattle(g);
    gameEndStats(g);
}

// The pointers become null so that leaveBattle, which quitBattle reaches next, does not remove the
// same objects a second time.
void removeEndDisplay(Game& g) {
    BattleScreen& s = g.battleScreen;
    if (s.winSymbol) s.winSymbol->removeSelf();
    if (s.winText) s.winText->removeSelf();
    if (s.drawText) s.drawText->removeSelf();
    s.winSymbol = s.winText = nullptr;
    s.drawText = nullptr;
}

void quitBattle(Game& g) {
    BattleScreen& s = g.battleScreen;
    cancelTurnTimers(g);
    removeEndDisplay(g);
    if (g.battle.InfoBar) g.battle.InfoBar->removeSelf();
    g.battle.InfoBar = nullptr;
    if (s.quitButton) {
        detachTap(g, *s.quitButton);
        s.quitButton->removeSelf();
        s.quitButton = nullptr;
    }
    showBattleResults(g);
}

}  // namespace

// Runs on every frame of a battle (the victory check): counted here and handed over once.
void countLiveUnits(Game& g) {
    BattleState& b = g.battle;
    // Indexed by the colour's own number, which is why units of Colour::None are kept out of it;
    // they still count for a team below.
    std::array<int, kEveryColour.size()> units{};
    int teamA = 0, teamB = 0, teamC = 0;
    for (const UnitPtr& u : b.tankObjects) {
        if (!u || u->lives <= 0 || isWall(*u)) continue;
        if (u->colour != Colour::None) ++units[static_cast<std::size_t>(u->colour)];
        if (u->team == Team::A) ++teamA;
        else if (u->team == Team::B) ++teamB;
        else ++teamC;
    }
    for (Colour c : kEveryColour) b.colour(c).units = units[static_cast<std::size_t>(c)];
    b.TeamAUnits = teamA;
    b.TeamBUnits = teamB;
    b.TeamCUnits = teamC;
}

std::string winnerEmblem(const Game& g) {
    const BattleState& b = g.battle;
    // Colours are tried before alliances: if Red alone is left in team A, Red's symbol is shown.
    // With Red and Blue both left in A and the B and C counts at 0, the result is TeamAText.png.
    for (Colour c : kEveryColour)
        if (onlyColourLeft(g, c)) return symbolPicture(c, true);
    if (b.TeamCUnits == 0 && b.TeamBUnits == 0 && b.TeamAUnits > 0) return "TeamAText.png";
    if (b.TeamCUnits == 0 && b.TeamAUnits == 0 && b.TeamBUnits > 0) return "TeamBText.png";
    return "";
}

// The order matters: the emblem is chosen from the counters just taken. Once the battle is over
// the counters and players are left as they stand.
void toggleWin(Game& g) {
    if (g.battleScreen.battleOver) return;
    countLiveUnits(g);
    putOutEmptyColours(g);
    std::string emblem = winnerEmblem(g);
    if (!emblem.empty()) declareVictory(g, emblem);
}

void endBattleAsDraw(Game& g) {
    BattleScreen& s = g.battleScreen;
    // A battle already won or drawn keeps its first ending.
    if (s.battleOver) return;
    g.print("nobody is left: the battle is a draw");
    s.drawText = newCaption(g, tv::tr("DRAW"), tv::Platform::kScreenW / 2, kWinY, tv::Font::Stencil, 100);
    s.drawText->name = "drawText";
    stopTheBattle(g);
    gameEndStats(g);
}

void gameEndStats(Game& g) {
    BattleScreen& s = g.battleScreen;
    // An existing button means the end display is complete, so a second call adds neither another
    // button nor another tap handler.
    if (s.quitButton) return;
    s.quitButton = screenImage(g, "QuitButton.png", kQuitX, kQuitY, "quitButton");
    attachTap(g, *s.quitButton, [&g](const tv::TapEvent&) {
        quitBattle(g);
        return true;
    });
    g.hooks.coverOpened(g);
}

// The statistics screen takes the world layer down and leads on to the campaign or the menu.
void showBattleResults(Game& g) {
    // The battle screen is cleared before the statistics open, so no battle handler is left
    // attached beneath them.
    leaveBattle(g);
    g.hooks.openStatistics(g);
}

}  // namespace tarvoss
