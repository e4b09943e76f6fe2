// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/turns/TurnCycle.h"
#include "battle/turns/ComputerTurn.h"
#include "battle/turns/HandOver.h"
#include "battle/turns/RoundClose.h"

#include "game/Game.h"
#include "battle/input/CommandModes.h"
#include "battle/rules/FogOfWar.h"
#include "game/TurnTimers.h"
#include "battle/turns/Victory.h"
#include "battle/turns/Wrecks.h"

namespace tarvoss {

namespace {

constexpr double kBannerRefreshSeconds = 60;

bool plays(const std::string& player) { return player == "Human" || player == "Computer"; }

// Interest comes before the harvest, so ore taken now earns nothing until the next round: 1000
// becomes 1050, then 1150 with one truck's load, not 1155.
void closeRound(Game& g) {
    payInterest(g);
    removeDeadTanks(g);
    g.print("turnsPlayed = " + std::to_string(g.battle.turnsPlayed));
    recordStrength(g);
    harvestOre(g);
}

// Refills the units of every colour, not only those of the colour coming into turn.
void restoreMovesAndShots(Game& g) {
    for (const UnitPtr& u : g.battle.tankObjects) {
        if (!u) continue;
        u->moves = u->reset;
        u->shots = u->shotsreset;
    }
}

// An absent colour still counts: it is passed at once, so rounds go on rising and closing.
void handTurnOn(Game& g) {
    BattleState& b = g.battle;
    // Must come before the turn moves on: with nobody playing, handTurnOn and endTurn would call
    // each other without end.
    if (!anyonePlays(g)) {
        endBattleAsDraw(g);
        return;
    }
    b.WhoseTurn = nextColour(b.WhoseTurn);
    const std::string& player = b.colour(b.WhoseTurn).player;
    if (player == "Human") {
        // WhoseTurn is already the new colour here, so the fog is drawn for the player about to
        // take over.
        if (b.FogOfWarFlag == 1) fogOfWar(g);
        endTurn2(g);
        g.hooks.handedOver(g);
    } else if (player == "Computer") {
        if (b.FogOfWarFlag == 1) fogOfWar(g);
        computersTurn(g);
        g.hooks.handedOver(g);
    } else {
        // Goes through the whole of endTurn again, so an absent Red still raises turnsPlayed and
        // an absent Green still closes the round.
        endTurn(g);
    }
}

}  // namespace

Colour nextColour(Colour colour) {
    for (std::size_t i = 0; i < kEveryColour.size(); ++i)
        if (colour == kEveryColour[i]) return kEveryColour[(i + 1) % kEveryColour.size()];
    return kEveryColour[0];
}

bool anyonePlays(const Game& g) {
    for (Colour c : kEveryColour)
        if (plays(g.battle.colour(c).player)) return true;
    return false;
}

void endTurn(Game& g) {
    BattleState& b = g.battle;
    if (g.battleScreen.battleOver) return;  // nobody takes a turn after the battle has ended
    g.pf.advert.show("banner", 0, 0, kBannerRefreshSeconds);
    cancelTurnTimers(g);
    if (b.armed == 1) tankArmed(g);  // back to move mode while the ending colour is still in turn
    if (b.WhoseTurn == Colour::Red) ++b.turnsPlayed;
    // Red's turn end raises the count, so a Green turn that ends before Red has ever finished one
    // closes no round.
    if (b.WhoseTurn == Colour::Green && b.turnsPlayed > 0) closeRound(g);
    restoreMovesAndShots(g);
    handTurnOn(g);
}

}  // namespace tarvoss
