// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/VeteranBuy.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ai/veteran/VeteranMemory.h"
#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "economy/PriceList.h"
#include "economy/Purchase.h"

namespace tarvoss {

namespace {

constexpr int kMaxTrucks = 4;
constexpr int kUnitsPerRepairTank = 7;
constexpr float kBaseAlarm = 1000;
constexpr int kMaxBuysPerTurn = 6;

int price(const std::string& type) {
    const PriceEntry* p = priceOf(type);
    return p ? p->price : 1 << 30;
}

int countOwn(const BattleView& view, const std::string& type) {
    int n = 0;
    for (Unit* u : view.own) n += u->type.rfind(type, 0) == 0;
    return n;
}

// The most of each look the side has seen at once, kept for the battle.
void recordSightings(Game& g, const BattleView& view) {
    std::map<std::string, int> now;
    for (const SeenEnemy& e : view.enemies) ++now[e.looksLike];
    SightingCounts& kept = veteranMemory(g).seen[view.colour];
    for (const auto& [type, n] : now) kept[type] = std::max(kept[type], n);
}

int seenOf(Game& g, const BattleView& view, std::initializer_list<const char*> types) {
    const SightingCounts& kept = veteranMemory(g).seen[view.colour];
    int n = 0;
    for (const char* t : types)
        if (auto it = kept.find(t); it != kept.end()) n += it->second;
    return n;
}

int depositsLeft(const Game& g) {
    int n = 0;
    for (const OreDeposit& d : g.battle.oreObjects) n += d.view && d.view->x > -500 && d.ore > 0;
    return n;
}

bool baseThreatened(const BattleView& view) {
    if (!view.base) return false;
    for (const SeenEnemy& e : view.enemies)
        if (e.shootsBack && std::fabs(e.at.x - view.base->x()) < kBaseAlarm && std::fabs(e.at.y - view.base->y()) < kBaseAlarm)
            return true;
    return false;
}

// A fighter for what the enemy fields: long guns against heavy armour and towers, rockets
// against crowds of light units, the three-shot scorpion otherwise, cheap rhinos when short.
std::string fighterFor(Game& g, const BattleView& view, int money, int turnBuys) {
    const int heavy = seenOf(g, view, {"Tank02", "Tank03", "Tank11", "Tank15", "Tank19", "Tank13"});
    const int light = seenOf(g, view, {"Tank01", "Tank06", "Tank09", "Tank05", "Tank20"});
    if (money >= price("Tank13") + 300 && heavy >= 3 && turnBuys % 2 == 0) return "Tank13";
    if (money >= price("Tank04") && (heavy >= light || turnBuys % 3 == 1)) return "Tank04";
    if (money >= price("Tank12") && light >= 6 && turnBuys % 3 == 2) return "Tank12";
    if (money >= price("Tank09")) return "Tank09";
    if (money >= price("Tank02")) return "Tank02";
    if (money >= price("Tank01")) return "Tank01";
    return {};
}

}  // namespace

std::vector<std::string> planPurchases(Game& g, const BattleView& view, int money) {
    recordSightings(g, view);
    std::vector<std::string> buys;
    int trucks = countOwn(view, "Tank20"), antiAir = countOwn(view, "Tank18") + countOwn(view, "Tank19");
    int menders = countOwn(view, "Tank10"), towers = countOwn(view, "Tank11") + countOwn(view, "Tank15");
    int fighters = 0;
    for (Unit* u : view.own) fighters += u->type != "Tank20" && u->type != "Tank10" && u->reset > 0;
    // Two trucks to start with, more as the army grows to shield them.
    const int truckGoal = std::min({kMaxTrucks, depositsLeft(g), 2 + fighters / 4});
    auto buy = [&](const std::string& type) {
        buys.push_back(type);
        money -= price(type);
    };
    while (static_cast<int>(buys.size()) < kMaxBuysPerTurn) {
        if (trucks < truckGoal && money >= price("Tank20")) {
            buy("Tank20");
            ++trucks;
        } else if (antiAir < seenOf(g, view, {"Tank17"}) && money >= price("Tank18")) {
            buy("Tank18");
            ++antiAir;
        } else if (baseThreatened(view) && towers == 0 && money >= price("Tank11")) {
            buy("Tank11");
            ++towers;
        } else if (fighters >= (menders + 1) * kUnitsPerRepairTank - 2 && money >= price("Tank10") + 300) {
            buy("Tank10");
            ++menders;
        } else {
            const std::string f = fighterFor(g, view, money, static_cast<int>(buys.size()) + fighters);
            if (f.empty()) break;
            buy(f);
            ++fighters;
        }
    }
    return buys;
}

void veteranBuy(Game& g) {
    const BattleView view = viewOf(g);
    const std::string colour = g.battle.WhoseTurn;
    ColourState& c = g.battle.colour(colour);
    for (const std::string& type : planPurchases(g, view, c.money)) {
        const PriceEntry* row = priceOf(type);
        if (!row || c.money < row->price) break;
        makePurchasedUnit(g, type, colour, c.deployX, c.deployY);
        chargePurchase(g, colour, row->price);
        g.print("purchased " + type);
    }
}

}  // namespace tarvoss
