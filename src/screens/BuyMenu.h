// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "economy/PriceList.h"
#include "platform/Input.h"

namespace tarvoss {

struct Game;
struct BuyScreen;

void buyMenu(Game& g);  // opens the buy screen for the colour in turn
bool onKeyEvent_Buy(Game& g, const tv::KeyEvent& ev);

// The row a tap buys: sold, within reach of the scroll and affordable with the money the
// screen opened with. nullptr for anything else, "goBack" included.
const PriceEntry* respondingRow(const BuyScreen& s, std::string_view type);

// Takes every handler of the screen off and destroys its objects. The battle handlers stay
// off: the caller puts them back once it is done. False when no screen was open.
bool closeBuyScreen(Game& g);

// The buy screen's tap handler: closes the screen and, unless `name` is "goBack", buys that type
// for the colour in turn at its deployment point.
void buyTank(Game& g, std::string_view name);

}  // namespace tarvoss
