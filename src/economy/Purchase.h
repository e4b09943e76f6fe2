// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making a bought unit: the same for a human at the buy menu and for the computer.
#include <string_view>

#include "battle/model/Colour.h"

namespace tarvoss {

struct Game;
struct Unit;

// Makes a unit of a sold type for a colour at (x, y) as a purchase does: turned 90 degrees
// (facing right) except the air gunner and the truck, towers undeployed, decoys with their
// label. Charges nothing: the buyer pays.
Unit& makePurchasedUnit(Game& g, std::string_view type, Colour colour, float x, float y);
// Takes the price from the colour's money and adds it to its spending.
void chargePurchase(Game& g, Colour colour, int price);

}  // namespace tarvoss
