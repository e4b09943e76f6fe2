// SPDX-License-Identifier: GPL-3.0-or-later
// At the start of its turn a computer colour with a live base measures the threats to its
// base and trucks, counts its army and buys by its rules, all at once behind its cover.
#include "ai/BuyingRules.h"
#include "ai/BuyingSituation.h"
#include "ai/ComputerBuy.h"
#include "ai/ComputerPurchase.h"
#include "game/Game.h"
#include "battle/rules/FogOfWar.h"
#include "economy/Purchase.h"

namespace tarvoss {

namespace {

constexpr int kBonusPerLevel = 100;  // difficulty 10 brings 900 a turn

void payDifficultyBonus(Game& g) {
    ColourState& c = g.battle.colour(g.battle.WhoseTurn);
    if (c.player == "Computer") c.money += kBonusPerLevel * (g.battle.diffStatus - 1);
}

// The units just bought count in the turn's progress.
int ownMovesLeft(const Game& g) {
    int total = 0;
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->colour == g.battle.WhoseTurn && u->lives > 0 && u->moves > 0) total += u->moves;
    return total;
}

}  // namespace

void computerBuy(Game& g) {
    payDifficultyBonus(g);
    ComputerPurchase p = startPurchase(g);
    // Measured and counted once, so that several rules may answer the same need.
    const Threats threats = measureThreats(g);
    const ArmyCensus census = takeCensus(g);
    printCensus(g, census);
    g.print("MONEY = " + std::to_string(p.Money));

    applyBuyingRules(g, p, census, threats);
    buyExtras(g, p);

    chargePurchase(g, p.colour, p.Cost);
    g.battle.totalMoves = ownMovesLeft(g);
    if (g.battle.FogOfWarFlag == 1) fogOfWar(g);
}

}  // namespace tarvoss
