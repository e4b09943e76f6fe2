// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ComputerPurchase.h"

#include <optional>

#include "game/Game.h"
#include "battle/model/Catalogue.h"
#include "economy/PriceList.h"
#include "economy/Purchase.h"

namespace tarvoss {

namespace {

// How the computer buys a type: how far from the deployment point it may be put (on each
// axis), whether it takes the standing order, whether it is an air or anti-air unit.
struct ComputerBuyRow {
    int spread;
    bool takesOrder;
    bool air;
};

constexpr int kNear = 30;  // most units are put close to the deployment point
constexpr int kWide = 100;  // the air gunner and the truck spread wider

// Everything a base sells but the kamikaze, which the computer never buys. The truck and the
// repair tank go about their own work and take no standing order.
std::optional<ComputerBuyRow> rowOf(std::string_view type) {
    const UnitSpec* s = priceOf(type) ? unitSpec(type) : nullptr;
    if (!s || s->fireKind == FireKind::Detonate) return std::nullopt;
    return ComputerBuyRow{s->flies || s->harvests ? kWide : kNear, !s->repairs && !s->harvests,
                          s->flies || s->antiAir};
}

}  // namespace

bool computerBuys(std::string_view type) { return rowOf(type).has_value(); }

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
    const std::optional<ComputerBuyRow> row = rowOf(type);
    const PriceEntry* price = priceOf(type);
    if (!row || !price || p.Money < price->price) return false;
    if (row->air && g.battle.computerNoAirUnits != 0) return false;

    const float x = p.PlaceX + static_cast<float>(g.random(-row->spread, row->spread));
    const float y = p.PlaceY + static_cast<float>(g.random(-row->spread, row->spread));
    Unit& u = makePurchasedUnit(g, type, p.colour, x, y);
    if (row->takesOrder) u.AI = p.order;
    p.Cost += price->price;
    p.Money -= price->price;
    g.print("purchased " + u.type.str());  // a tower reads "purchased Tank11_ini"
    return true;
}

}  // namespace tarvoss
