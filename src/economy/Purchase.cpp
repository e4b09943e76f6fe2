// SPDX-License-Identifier: GPL-3.0-or-later
#include "economy/Purchase.h"

#include "game/Game.h"
#include "platform/Translation.h"
#include "battle/model/BattleState.h"
#include "battle/model/Catalogue.h"
#include "battle/model/World.h"
#include "economy/PriceList.h"

namespace tarvoss {

namespace {

constexpr float kFacingRight = 90;
constexpr float kDecoyLabelSize = 15;

// The animated ones (the air gunner, the truck) come out facing the top; everything else
// faces right.
float purchaseRotation(const UnitSpec* spec) { return spec && spec->sheet ? 0 : kFacingRight; }

// The "DECOY" tag its owner sees on it; the fog of war keeps it on its unit from then on.
void addDecoyLabel(Game& g, const Unit& decoy) {
    BattleState& b = g.battle;
    auto label = g.pf.display.newText(tv::tr("DECOY"), decoy.x(), decoy.y(), tv::Font::Calibri, kDecoyLabelSize,
                                      &worldLayer(g));
    label->color = {0, 0, 0};
    label->name = "decoyLabel";
    label->isVisible = decoy.colour == b.WhoseTurn;
    b.addDecoy.append(DecoyLabel{decoy.id, decoy.colour, label});
    b.decoyId = b.addDecoy.nextId();
}

}  // namespace

Unit& makePurchasedUnit(Game& g, std::string_view type, Colour colour, float x, float y) {
    if (!priceOf(type)) {
        g.print("unknown unit type '" + std::string(type) + "' for sale: nothing bought");
        g.battle.spareUnit = Unit{};
        return g.battle.spareUnit;
    }
    const UnitSpec* spec = unitSpec(type);
    Unit& unit = placeUnit(g, type, colour, x, y, purchaseRotation(spec));
    // Only a human's decoys carry the tag: a computer has nobody to show it to.
    if (spec && isDecoy(*spec) && unit.view && g.battle.colour(colour).player == "Human") addDecoyLabel(g, unit);
    return unit;
}

void chargePurchase(Game& g, Colour colour, int price) {
    ColourState& c = g.battle.colour(colour);
    c.money -= price;
    c.statMoney += price;
}

}  // namespace tarvoss
