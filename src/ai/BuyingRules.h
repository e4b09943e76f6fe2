// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's buying rules: first the answers to what it measured (trucks, guards for the
// base and the ore, anti-air, towers, a repair tank), then a package of units now and then,
// a single random purchase and the map's air and rocket biases.
#include "ai/BuyingSituation.h"
#include "ai/ComputerPurchase.h"

namespace tarvoss {

struct Game;

// Rules 1 to 13, each with its alternatives, the first alternative whose condition holds
// taken. The purchase order is "None" after each rule.
void applyBuyingRules(Game& g, ComputerPurchase& p, const ArmyCensus& census, const Threats& threats);

// The package order, the package drawn when the money is large enough, the single random
// purchase, the air bias and the rocket bias; the purchase order is "None" at the end.
void buyExtras(Game& g, ComputerPurchase& p);

// A map's air or rocket bias (0 to 100) buys when a draw 1..100 is below it: a setting of 1
// never does, 20 does 19 times in 100.
bool biasWins(Game& g, int setting);

// Buys package 1 .. 10 (any other number, such as the draws 11 to 15, buys nothing), starting
// with the current order unless the package sets its own; a unit it cannot afford is skipped
// and the rest are still tried.
void buyPackage(Game& g, ComputerPurchase& p, int number);

}  // namespace tarvoss
