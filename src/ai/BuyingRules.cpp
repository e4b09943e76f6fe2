// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/BuyingRules.h"

#include <array>
#include <string_view>
#include <vector>

#include "game/Game.h"

namespace tarvoss {

namespace {

// One purchase of a rule; with a second type, a draw 1..2 picks the first or the second.
struct RulePurchase {
    std::string_view type;
    std::string_view orElse = {};
};

using Condition = bool (*)(const ArmyCensus&, const Threats&);

// Rows of the same number are alternatives: the first whose condition holds is taken.
struct BuyingRule {
    int number;
    Condition when;
    std::string_view order;
    std::vector<RulePurchase> buys;
};

const std::vector<BuyingRule>& buyingRules() {
    using C = const ArmyCensus&;
    using T = const Threats&;
    static const std::vector<BuyingRule> kRules = {
        // Ore trucks first: three when there are none.
        {1, [](C c, T) { return c.oreTrucks == 0; }, "None", {{"Tank20"}, {"Tank20"}, {"Tank20"}}},
        {1, [](C c, T) { return c.oreTrucks < 5; }, "None", {{"Tank20"}}},
        // Enemies near the base.
        {2, [](C c, T t) { return t.base.within(600) && c.baseProtect == 0; }, "ProtectBase",
         {{"Tank01"}, {"Tank02"}, {"Tank01"}, {"Tank02"}}},
        {2, [](C c, T t) { return t.base.within(1200) && c.baseProtect == 0; }, "None",
         {{"Tank01"}, {"Tank02"}, {"Tank01"}}},
        // Enemies near the trucks.
        {3, [](C c, T t) { return t.ore.within(600) && c.oreProtect == 0; }, "ProtectOre",
         {{"Tank01"}, {"Tank06"}, {"Tank01"}, {"Tank06"}}},
        {3, [](C c, T t) { return t.ore.within(1200) && c.oreProtect == 0; }, "ProtectOre",
         {{"Tank01"}, {"Tank06"}}},
        // Air gunners near the base.
        {4, [](C, T t) { return t.airBase.within(700); }, "ProtectBase", {{"Tank18"}, {"Tank18"}, {"Tank17"}}},
        {4, [](C, T t) { return t.airBase.within(1200); }, "None", {{"Tank18"}, {"Tank18"}}},
        // Air gunners near the trucks.
        {5, [](C c, T t) { return t.airOre.within(700) && c.oreProtect == 0; }, "ProtectOre",
         {{"Tank18"}, {"Tank18"}, {"Tank18"}, {"Tank18"}}},
        {5, [](C c, T t) { return t.airOre.within(1200) && c.oreProtect == 0; }, "ProtectOre",
         {{"Tank18"}, {"Tank18"}}},
        // Answers to enemy air gunners anywhere in sight.
        {6, [](C c, T) { return c.unitsEnemyAir > 0 && c.unitsAir == 0; }, "Random3", {{"Tank17"}}},
        {7, [](C c, T) { return c.unitsEnemyAir > 0 && c.antiAir < 2.5 * c.unitsEnemyAir; }, "None", {{"Tank18"}}},
        {8, [](C c, T) { return c.unitsEnemyAir > 1 && c.towerAir == 0 && c.antiAir > 2; }, "ProtectBase",
         {{"Tank19"}}},
        // A few rhinos always about.
        {9, [](C c, T) { return c.unitsRhino < 3; }, "Random5", {{"Tank01"}}},
        // Guards for the ore, then for the base, as the army grows.
        {10, [](C c, T) { return c.unitsLand >= 4 && c.oreProtect == 0; }, "ProtectOre", {{"Tank02"}}},
        {10, [](C c, T) { return c.unitsLand >= 8 && c.oreProtect == 1; }, "ProtectOre", {{"Tank01"}}},
        {10, [](C c, T) { return c.unitsLand >= 12 && c.oreProtect == 2; }, "ProtectOre", {{"Tank15", "Tank11"}}},
        {11, [](C c, T) { return c.unitsLand >= 5 && c.baseProtect == 0; }, "ProtectBase", {{"Tank02"}}},
        {11, [](C c, T) { return c.unitsLand >= 8 && c.baseProtect == 1; }, "ProtectBase", {{"Tank03"}}},
        {11, [](C c, T) { return c.unitsLand >= 12 && c.baseProtect == 2; }, "ProtectBase", {{"Tank15", "Tank11"}}},
        // A first tower, and a repair tank for a large army.
        {12, [](C c, T) { return c.unitsLand > 6 && c.towerLand == 0; }, "None", {{"Tank11", "Tank15"}}},
        {13, [](C c, T) { return c.unitsLand > 7 && c.unitsRepair == 0; }, "None", {{"Tank10"}}},
    };
    return kRules;
}

void buyRule(Game& g, ComputerPurchase& p, const BuyingRule& rule) {
    p.order = std::string(rule.order);
    for (const RulePurchase& buy : rule.buys) {
        std::string_view type = buy.type;
        if (!buy.orElse.empty() && g.random(1, 2) == 2) type = buy.orElse;
        BuyTank(g, p, type);
    }
    p.order = "None";
}

// A part of a package: the order it switches to (empty: the order goes on) and what it buys.
struct PackagePart {
    std::string_view order;
    std::vector<std::string_view> buys;
};
using Package = std::vector<PackagePart>;

const std::vector<Package>& packages() {
    static const std::vector<Package> kTable = {
        {{"", {"Tank07", "Tank01", "Tank01", "Tank18", "Tank01", "Tank07", "Tank01", "Tank18", "Tank01", "Tank01",
               "Tank07", "Tank01", "Tank01", "Tank01", "Tank01", "Tank07"}}},
        {{"TargetOre", {"Tank06", "Tank06", "Tank06", "Tank06"}},
         {"None", {"Tank06", "Tank06", "Tank06", "Tank06", "Tank18"}}},
        {{"TargetOre", {"Tank17"}}, {"Random2", {"Tank17", "Tank06", "Tank06", "Tank07", "Tank07", "Tank18"}}},
        {{"", {"Tank03", "Tank03", "Tank02", "Tank02", "Tank02", "Tank03", "Tank18"}}},
        {{"", {"Tank17", "Tank09", "Tank09", "Tank09", "Tank09", "Tank01", "Tank01", "Tank01", "Tank18"}}},
        {{"Random10", {"Tank05", "Tank05", "Tank05", "Tank05", "Tank05", "Tank18"}}},
        {{"", {"Tank17", "Tank05", "Tank01", "Tank02", "Tank03", "Tank04", "Tank09", "Tank12", "Tank01", "Tank18"}}},
        {{"", {"Tank03"}}, {"Escort10", {"Tank13", "Tank02", "Tank03", "Tank04", "Tank03", "Tank18"}}},
        {{"", {"Tank17", "Tank01", "Tank09"}},
         {"Escort10", {"Tank12"}},
         {"None", {"Tank01", "Tank09", "Tank01", "Tank09", "Tank06", "Tank05", "Tank18"}}},
        {{"", {"Tank14"}}, {"Escort20", {"Tank17", "Tank03", "Tank02", "Tank18"}}},
    };
    return kTable;
}

constexpr std::array<std::string_view, 3> kPackageOrders{"None", "TargetOre", "Random4"};
constexpr int kPackageDraws = 15;
constexpr int kPackageMoneyLow = 3000, kPackageMoneyHigh = 4000;

// The single random purchase: a draw 1..100, of which only 1 to 13 buy anything.
struct RandomPurchase {
    std::string_view type;
    std::string_view order;  // empty: the order stays "Random7"
};
constexpr std::array<RandomPurchase, 13> kRandomPurchases{{
    {"Tank20", ""}, {"Tank02", ""}, {"Tank03", ""}, {"Tank04", ""}, {"Tank05", ""}, {"Tank06", ""}, {"Tank09", ""},
    {"Tank11", ""}, {"Tank15", ""}, {"Tank17", ""}, {"Tank12", ""}, {"Tank13", "Escort20"}, {"Tank14", "Escort20"},
}};

void buySingleRandom(Game& g, ComputerPurchase& p) {
    p.order = "Random7";
    const int draw = g.random(1, 100);
    if (draw < 1 || draw > static_cast<int>(kRandomPurchases.size())) return;
    const RandomPurchase& pick = kRandomPurchases[static_cast<std::size_t>(draw - 1)];
    if (!pick.order.empty()) p.order = std::string(pick.order);
    BuyTank(g, p, pick.type);
}

}  // namespace

bool biasWins(Game& g, int setting) { return g.random(1, 100) < setting; }

void applyBuyingRules(Game& g, ComputerPurchase& p, const ArmyCensus& census, const Threats& threats) {
    int taken = 0;  // the number of the rule whose alternative was taken
    for (const BuyingRule& rule : buyingRules()) {
        if (rule.number == taken || !rule.when(census, threats)) continue;
        taken = rule.number;
        buyRule(g, p, rule);
    }
}

void buyPackage(Game& g, ComputerPurchase& p, int number) {
    if (number < 1 || number > static_cast<int>(packages().size())) return;
    for (const PackagePart& part : packages()[static_cast<std::size_t>(number - 1)]) {
        if (!part.order.empty()) p.order = std::string(part.order);
        for (std::string_view type : part.buys) BuyTank(g, p, type);
    }
}

void buyExtras(Game& g, ComputerPurchase& p) {
    const BattleState& b = g.battle;
    p.order = std::string(kPackageOrders[static_cast<std::size_t>(g.random(1, 3) - 1)]);
    if (p.Money >= g.random(kPackageMoneyLow, kPackageMoneyHigh)) buyPackage(g, p, g.random(1, kPackageDraws));
    buySingleRandom(g, p);
    // The map's biases buy with the order the random purchase left.
    if (biasWins(g, b.computerMainlyAirUnits)) BuyTank(g, p, "Tank17");
    if (biasWins(g, b.computerMainlyRocketUnits))
        for (std::string_view type : {"Tank14", "Tank13", "Tank12"}) BuyTank(g, p, type);
    p.order = "None";
}

}  // namespace tarvoss
