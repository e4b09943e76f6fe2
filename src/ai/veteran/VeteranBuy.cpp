// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/veteran/VeteranBuy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <span>

#include "ai/veteran/BaseRaid.h"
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
constexpr int kFightersBeforeRaid = 4;

// The rows of the unit table the Veteran buys and the looks it counts, each named once.
struct Shopping {
    UnitType truck{"Tank20"}, antiAir{"Tank18"}, tower{"Tank11"}, mender{"Tank10"}, kamikaze{"Tank16"};
    UnitType airGunner{"Tank17"};
    UnitType longGun{"Tank13"}, sniper{"Tank04"}, rockets{"Tank12"}, scorpion{"Tank09"}, armour{"Tank02"};
    UnitType rhino{"Tank01"};
    // What a long gun answers, and what rockets do.
    std::vector<UnitType> heavy{"Tank02", "Tank03", "Tank11", "Tank15", "Tank19", "Tank13"};
    std::vector<UnitType> light{"Tank01", "Tank06", "Tank09", "Tank05", "Tank20"};
};

const Shopping& shopping() {
    static const Shopping s;
    return s;
}

// The price of a type as a player finds it on the buy menu; what lies below the rows the battle
// lets a player reach cannot be bought at all.
int price(const Game& g, const UnitType& type) {
    const std::span<const PriceEntry> list = priceList();
    const int rows = std::min(g.battle.buyMenuOptions, static_cast<int>(list.size()));
    for (int i = 0; i < rows; ++i)
        if (list[static_cast<std::size_t>(i)].type == type.name()) return list[static_cast<std::size_t>(i)].price;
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
    std::map<const UnitSpec*, int> now;
    for (const SeenEnemy& e : view.enemies) ++now[e.looksLike.row()];
    SightingCounts& kept = veteranMemory(g).seen[view.colour];
    for (const auto& [type, n] : now) kept[type] = std::max(kept[type], n);
}

int seenOf(Game& g, const BattleView& view, const std::vector<UnitType>& types) {
    const SightingCounts& kept = veteranMemory(g).seen[view.colour];
    int n = 0;
    for (const UnitType& t : types)
        if (auto it = kept.find(t.row()); it != kept.end()) n += it->second;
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
std::optional<UnitType> fighterFor(Game& g, const BattleView& view, int money, int turnBuys) {
    const Shopping& s = shopping();
    const int heavy = seenOf(g, view, s.heavy);
    const int light = seenOf(g, view, s.light);
    if (money >= price(g, s.longGun) + 300 && heavy >= 3 && turnBuys % 2 == 0) return s.longGun;
    if (money >= price(g, s.sniper) && (heavy >= light || turnBuys % 3 == 1)) return s.sniper;
    if (money >= price(g, s.rockets) && light >= 6 && turnBuys % 3 == 2) return s.rockets;
    for (const UnitType& t : {s.scorpion, s.armour, s.rhino})
        if (money >= price(g, t)) return t;
    return std::nullopt;
}

}  // namespace

std::vector<UnitType> planPurchases(Game& g, const BattleView& view, int money) {
    const Shopping& s = shopping();
    recordSightings(g, view);
    std::vector<UnitType> buys;
    int trucks = countOwn(view, harvests), antiAir = countOwn(view, isAntiAir);
    int menders = countOwn(view, repairs), towers = countOwn(view, isLandTower);
    int kamikazes = countOwn(view, isKamikaze);
    const bool holding = outnumbered(g, view);
    int fighters = 0;
    for (Unit* u : view.own) fighters += !harvests(*u) && !repairs(*u) && u->reset > 0;
    // Three trucks to start with, more as the army grows to shield them.
    const int truckGoal = std::min({kMaxTrucks, depositsLeft(g), 3 + fighters / 3});
    auto buy = [&](const UnitType& type) {
        buys.push_back(type);
        money -= price(g, type);
    };
    // Money kept earns interest: short of a truck or a tower it needs, the side saves for it
    // rather than spend on a rhino, unless the enemy is at the base already.
    const bool underAttack = baseThreatened(view);
    const int towerGoal = holding ? kTowersWhenOutnumbered : underAttack ? 1 : 0;
    // The raid's air gunners come first while an enemy base stands; once the trucks are out
    // and a few fighters guard them, the side saves for a lost gunner's place.
    int raiders = countOwn(view, flies);
    const bool raidWanted = raidTarget(view) != nullptr;
    const bool savingForRaid = raidWanted && fighters >= kFightersBeforeRaid;
    while (static_cast<int>(buys.size()) < kMaxBuysPerTurn) {
        if (raiders < kRaidFlight && raidWanted && money >= price(g, s.airGunner)) {
            buy(s.airGunner);
            ++raiders;
        } else if (trucks < truckGoal && money >= price(g, s.truck)) {
            buy(s.truck);
            ++trucks;
        } else if (trucks < truckGoal && !underAttack) {
            break;
        } else if (antiAir < seenOf(g, view, {s.airGunner}) && money >= price(g, s.antiAir)) {
            buy(s.antiAir);
            ++antiAir;
        } else if (raiders < kRaidFlight && savingForRaid && !underAttack) {
            break;  // saving for the raid
        } else if (towers < towerGoal && money >= price(g, s.tower)) {
            buy(s.tower);
            ++towers;
        } else if (towers < towerGoal && !underAttack) {
            break;
        } else if (fighters >= (menders + 1) * kUnitsPerRepairTank - 2 && money >= price(g, s.mender) + 300) {
            buy(s.mender);
            ++menders;
        } else if (kamikazes < kMaxKamikazes && static_cast<int>(view.enemies.size()) >= kCrowdForKamikaze &&
                   money >= price(g, s.kamikaze) + 300) {
            // Against a larger army: one blast in its midst takes out what many shots would.
            buy(s.kamikaze);
            ++kamikazes;
        } else {
            const std::optional<UnitType> f = fighterFor(g, view, money, static_cast<int>(buys.size()) + fighters);
            if (!f) break;
            buy(*f);
            ++fighters;
        }
    }
    return buys;
}

void veteranBuy(Game& g) {
    const BattleView view = viewOf(g);
    const Colour colour = g.battle.WhoseTurn;
    ColourState& c = g.battle.colour(colour);
    for (const UnitType& type : planPurchases(g, view, c.money)) {
        const PriceEntry* row = priceOf(type);
        if (!row || c.money < price(g, type)) break;
        makePurchasedUnit(g, type, colour, c.deployX, c.deployY);
        chargePurchase(g, colour, row->price);
        g.print("purchased " + type.str());
    }
}

}  // namespace tarvoss
