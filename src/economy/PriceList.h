// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twenty kinds a base can buy, in the buy menu's order, with their prices. The computer
// buys from the same list. Names and figures come from the unit catalogue, so the list can
// never promise what a unit does not have.
#include <span>
#include <string_view>

namespace tarvoss {

struct PriceEntry {
    std::string_view type;  // "Tank20", "Tank01" ...
    int price;
    std::string_view comment;
};

// The figures a row shows: the unit's moves and shots a turn and its hit points, a tower's
// as it stands deployed.
struct ShownFigures {
    int moves, shots, armour;
};
ShownFigures shownFigures(std::string_view type);
std::string_view shownName(std::string_view type);  // "ORE TRUCK" ...; empty for a type not sold

std::span<const PriceEntry> priceList();            // rows 1..20 in display order
const PriceEntry* priceOf(std::string_view type);   // nullptr for a type not sold

}  // namespace tarvoss
