// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ComputerPurchase.h"

#include <array>

#include "game/Game.h"
#include "battle/model/Unit.h"
#include "economy/PriceList.h"
#include "economy/Purchase.h"

namespace tarvoss {

namespace {

// How the computer buys each type: how far from the deployment point it may be put (on each
// axis), whether it takes the standing order, whether it is an air or anti-air unit.
struct ComputerBuyRow {
    std::string_view type;
    int spread;
    bool takesOrder;
    bool air;
};

constexpr int kNear = 30;  // most units are put close to the deployment point
constexpr int kWide = 100;  // the air gunner and the truck spread wider

constexpr std::array<ComputerBuyRow, 19> kComputerBuys{{
    {"Tank01", kNear, true, false},  {"Tank02", kNear, true, false},  {"Tank03", kNear, true, false},
    {"Tank04", kNear, true, false},  {"Tank05", kNear, true, false},  {"Tank06", kNear, true, false},
    {"Tank07", kNear, true, false},  {"Tank08", kNear, true, false},  {"Tank09", kNear, true, false},
    {"Tank10", kNear, false, false}, {"Tank11", kNear, true, false},  {"Tank12", kNear, true, false},
    {"Tank13", kNear, true, false},  {"Tank14", kNear, true, false},  {"Tank15", kNear, true, false},
    {"Tank17", kWide, true, true},   {"Tank18", kNear, true, true},   {"Tank19", kNear, true, true},
    {"Tank20", kWide, false, false},
}};

const ComputerBuyRow* rowOf(std::string_view type) {
    for (const ComputerBuyRow& row : kComputerBuys)
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace

bool computerBuys(std::string_view type) { return rowOf(type) != nullptr; }

ComputerPurchase startPurchase(const Game& g) {
    const BattleState& b = g.battle;
    const ColourState& c = b.colour(b.WhoseTurn);
    ComputerPurchase p;
    p.colour = b.WhoseTurn;
    p.Money = c.money;
    p.PlaceX = c.deployX;
    p.PlaceY = c.deployY;
    return p;
}

bool BuyTank(Game& g, ComputerPurchase& p, std::string_view type) {
    const ComputerBuyRow* row = rowOf(type);
    const PriceEntry* price = priceOf(type);
    if (!row || !price || p.Money < price->price) return false;
    if (row->air && g.battle.computerNoAirUnits != 0) return false;

    const float x = p.PlaceX + static_cast<float>(g.random(-row->spread, row->spread));
    const float y = p.PlaceY + static_cast<float>(g.random(-row->spread, row->spread));
    Unit& u = makePurchasedUnit(g, type, p.colour, x, y);
    if (row->takesOrder) u.AI = p.order;
    p.Cost += price->price;
    p.Money -= price->price;
    g.print("purchased " + u.type);  // a tower reads "purchased Tank11_ini"
    return true;
}

}  // namespace tarvoss
