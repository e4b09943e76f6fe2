// SPDX-License-Identifier: GPL-3.0-or-later
// The closing of a round, at the end of Green's turn: interest, strength record, ore harvest
// (the wreck clearing is with the end of battle).
#include "battle/turns/RoundClose.h"

#include <cmath>

#include "battle/model/Catalogue.h"
#include "game/Game.h"
#include "battle/model/Terrain.h"
#include "battle/turns/TurnCycle.h"

namespace tarvoss {

namespace {

constexpr int kHarvest = 100;  // paid in full even when the deposit held less

tv::Sprite* truckSprite(const Unit& u) {
    if (!u.view || u.view->kind() != tv::DisplayKind::Sprite) return nullptr;
    return static_cast<tv::Sprite*>(u.view.get());
}

// A truck harvests at most one deposit a round: the first in list order that qualifies.
void harvestWith(Game& g, Unit& truck) {
    tv::Sprite* sprite = truckSprite(truck);
    for (OreDeposit& d : g.battle.oreObjects) {
        if (atDeposit(truck, d)) {
            if (sprite) sprite->play();
            ColourState& owner = g.battle.colour(truck.colour);
            owner.money += kHarvest;
            g.print(colourText(truck.colour) + "Money = " + std::to_string(owner.money));
            d.ore -= kHarvest;
            applyFullness(d);
            return;
        }
        if (sprite) sprite->pause();
    }
}

}  // namespace

int withInterest(int money) {
    long long scaled = static_cast<long long>(money) * 105;  // whole numbers: no 1.05 rounding drift
    long long q = scaled / 100;
    if (scaled % 100 != 0 && scaled < 0) --q;  // rounded down, also below zero
    return static_cast<int>(q);
}

void payInterest(Game& g) {
    for (Colour colour : kEveryColour) {
        ColourState& c = g.battle.colour(colour);
        c.money = withInterest(c.money);
    }
}

void recordStrength(Game& g) {
    BattleState& b = g.battle;
    if (b.turnsPlayed < 1) return;
    for (Colour colour : kEveryColour) {
        double strength = 0;
        for (const UnitPtr& u : b.tankObjects)
            if (u && u->colour == colour && u->lives > 0) strength += u->lives;
        auto& trend = b.colour(colour).trend;  // round k at index k - 1
        if (static_cast<int>(trend.size()) < b.turnsPlayed) trend.resize(static_cast<std::size_t>(b.turnsPlayed), 0);
        trend[static_cast<std::size_t>(b.turnsPlayed - 1)] = strength;
    }
}

void harvestOre(Game& g) {
    for (const UnitPtr& u : g.battle.tankObjects)
        if (u && u->view && harvests(*u) && u->lives > 0) harvestWith(g, *u);
}

}  // namespace tarvoss
