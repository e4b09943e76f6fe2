// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/VeteranBuy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "ai/veteran/Scouting.h"
#include "ai/veteran/VeteranMemory.h"
#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "economy/PriceList.h"
#include "economy/Purchase.h"

namespace tarvoss {

namespace {

constexpr int kMaxTrucks = 6;
constexpr int kUnitsPerRepairTank = 7;
constexpr float kBaseAlarm = 1000;
constexpr int kMaxBuysPerTurn = 6;
constexpr int kMaxKamikazes = 2;
constexpr int kTowersWhenOutnumbered = 3;
constexpr int kCrowdForKamikaze = 8;  // enemy units in sight

// The price of a type as a player finds it on the buy menu; what lies below the rows the battle
// lets a player reach cannot be bought at all.
int price(const Game& g, const std::string& type) {
    const std::span<const PriceEntry> list = priceList();
    const int rows = std::min(g.battle.buyMenuOptions, static_cast<int>(list.size()));
    for (int i = 0; i < rows; ++i)
        if (list[static_cast<std::size_t>(i)].type == type) return list[static_cast<std::size_t>(i)].price;
    return 1 << 30;
}


int countOwn(const BattleView& view, bool (*is)(const Unit&)) {
    int n = 0;
    for (Unit* u : view.own) n += is(*u);
    return n;
}

bool isLandTower(const Unit& u) { return isDeployedTower(u) && !isAntiAir(u); }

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
    if (money >= price(g, "Tank13") + 300 && heavy >= 3 && turnBuys % 2 == 0) return "Tank13";
    if (money >= price(g, "Tank04") && (heavy >= light || turnBuys % 3 == 1)) return "Tank04";
    if (money >= price(g, "Tank12") && light >= 6 && turnBuys % 3 == 2) return "Tank12";
    if (money >= price(g, "Tank09")) return "Tank09";
    if (money >= price(g, "Tank02")) return "Tank02";
    if (money >= price(g, "Tank01")) return "Tank01";
    return {};
}

}  // namespace

std::vector<std::string> planPurchases(Game& g, const BattleView& view, int money) {
    recordSightings(g, view);
    std::vector<std::string> buys;
    int trucks = countOwn(view, harvests), antiAir = countOwn(view, isAntiAir);
    int menders = countOwn(view, repairs), towers = countOwn(view, isLandTower);
    int kamikazes = countOwn(view, isKamikaze);
    const bool holding = outnumbered(g, view);
    int fighters = 0;
    for (Unit* u : view.own) fighters += !harvests(*u) && !repairs(*u) && u->reset > 0;
    // Three trucks to start with, more as the army grows to shield them.
    const int truckGoal = std::min({kMaxTrucks, depositsLeft(g), 3 + fighters / 3});
    auto buy = [&](const std::string& type) {
        buys.push_back(type);
        money -= price(g, type);
    };
    // Money kept earns interest: short of a truck or a tower it needs, the side saves for it
    // rather than spend on a rhino, unless the enemy is at the base already.
    const bool underAttack = baseThreatened(view);
    const int towerGoal = holding ? kTowersWhenOutnumbered : underAttack ? 1 : 0;
    while (static_cast<int>(buys.size()) < kMaxBuysPerTurn) {
        if (trucks < truckGoal && money >= price(g, "Tank20")) {
            buy("Tank20");
            ++trucks;
        } else if (trucks < truckGoal && !underAttack) {
            break;
        } else if (antiAir < seenOf(g, view, {"Tank17"}) && money >= price(g, "Tank18")) {
            buy("Tank18");
            ++antiAir;
        } else if (towers < towerGoal && money >= price(g, "Tank11")) {
            buy("Tank11");
            ++towers;
        } else if (towers < towerGoal && !underAttack) {
            break;
        } else if (fighters >= (menders + 1) * kUnitsPerRepairTank - 2 && money >= price(g, "Tank10") + 300) {
            buy("Tank10");
            ++menders;
        } else if (kamikazes < kMaxKamikazes && static_cast<int>(view.enemies.size()) >= kCrowdForKamikaze &&
                   money >= price(g, "Tank16") + 300) {
            // Against a larger army: one blast in its midst takes out what many shots would.
            buy("Tank16");
            ++kamikazes;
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
    const Colour colour = g.battle.WhoseTurn;
    ColourState& c = g.battle.colour(colour);
    for (const std::string& type : planPurchases(g, view, c.money)) {
        const PriceEntry* row = priceOf(type);
        if (!row || c.money < price(g, type)) break;
        makePurchasedUnit(g, type, colour, c.deployX, c.deployY);
        chargePurchase(g, colour, row->price);
        g.print("purchased " + type);
    }
}

}  // namespace tarvoss
