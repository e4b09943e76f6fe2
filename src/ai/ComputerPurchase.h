// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One purchase of the computer: the working values of a turn's buying and the single buy
// operation that stands for BuyTank01 ... BuyTank20 (the computer never buys a Kamikaze).
#include <string>
#include <string_view>

#include "battle/model/Colour.h"

namespace tarvoss {

struct Game;

// What a computer turn's buying works with. Nothing is taken from the player's money until
// the end: every purchase compares its price with the running Money, so the player's money
// is never overdrawn.
struct ComputerPurchase {
    Colour colour = Colour::None;  // the buying colour (WhoseTurn)
    int Money = 0;          // running copy of its money
    int Cost = 0;           // everything bought this turn
    float PlaceX = 0;       // its deployment point
    float PlaceY = 0;
    std::string order = "None";  // the standing order given to what is bought
};

// Starts a turn's buying for the colour in turn: its money, its deployment point, no cost.
ComputerPurchase startPurchase(const Game& g);

// Buys one unit of the type when Money covers its price (and, for the air gunner and the
// anti-air units, while air units are allowed): placed at random around the deployment point,
// given the current order (the repair tank and the truck keep "None"), paid from Money.
// Returns false, silently, when nothing was bought.
bool BuyTank(Game& g, ComputerPurchase& p, std::string_view type);

// Whether the computer buys the type at all (Tank16 it never does).
bool computerBuys(std::string_view type);

}  // namespace tarvoss
