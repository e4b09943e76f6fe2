#pragma once
// The twenty kinds a base can buy, in the buy menu's order, with their prices. The computer
// buys from the same list.
#include <span>
#include <string_view>

namespace tarvoss {

struct PriceEntry {
    std::string_view type;  // "Tank20", "Tank01" ...
    std::string_view name;  // "ORE TRUCK" ...
    int price;
    int moves, shots, armour;  // the figures shown; the unit's real values come from its definer
    std::string_view comment;
};

std::span<const PriceEntry> priceList();            // rows 1..20 in display order
const PriceEntry* priceOf(std::string_view type);   // nullptr for a type not sold

}  // namespace tarvoss
