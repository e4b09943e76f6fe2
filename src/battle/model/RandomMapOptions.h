// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven options of the random map: set on their screen, read once when map 7 is built.
// A default-constructed record holds the initial values, which a fresh screen (and a battle
// started straight from the command line) uses.
#include <array>
#include <string>
#include <vector>

#include "platform/Translation.h"

namespace tarvoss {

struct RandomMapOptions {
    std::string mapType = "Snow";        // "Land:"     ground picture
    std::string mapSize = "Average";     // "Size:"     tiles per side
    std::string mapScenery = "Temperate";  // "Scenery:" rocks and trees
    std::string mapOre = "Average";      // "Ore:"      deposits asked for
    std::string mapGameType = "Bases";   // "Game:"     bases or armies
    std::string mapMoney = "Average";    // "Credits:"  starting money with bases
    int mapTech = 20;                    // "Tech:"     buy-list entries a human may reach
};

// The rows of the options screen, top to bottom.
enum class RandomMapRow { Land, Size, Scenery, Ore, Game, Credits, Tech };

struct RandomMapRowText {
    RandomMapRow row;
    const char* label;
    std::vector<std::string> values;  // in the order a tap steps through them
};

// Labels and values of every row, in screen order. Tech's values are 20, 4, 5 ... 19 as text.
inline const std::array<RandomMapRowText, 7>& randomMapRows() {
    static const std::array<RandomMapRowText, 7> rows = [] {
        std::vector<std::string> tech{"20"};
        for (int t = 4; t <= 19; ++t) tech.push_back(std::to_string(t));
        return std::array<RandomMapRowText, 7>{{
            {RandomMapRow::Land, N_("Land:"), {N_("Snow"), N_("Dirt")}},
            {RandomMapRow::Size, N_("Size:"), {N_("Average"), N_("Large"), N_("Massive"), N_("Gigantic"), N_("Small")}},
            {RandomMapRow::Scenery, N_("Scenery:"), {N_("Temperate"), N_("Barren"), N_("Deep Forest"), N_("Mountains")}},
            {RandomMapRow::Ore, N_("Ore:"), {N_("Average"), N_("Plentiful"), N_("Glorious"), N_("Scarce")}},
            {RandomMapRow::Game, N_("Game:"), {N_("Bases"), N_("Armies")}},
            {RandomMapRow::Credits, N_("Credits:"), {N_("Average"), N_("Plentiful"), N_("Glorious"), N_("Scarce")}},
            {RandomMapRow::Tech, N_("Tech:"), tech},
        }};
    }();
    return rows;
}

inline const RandomMapRowText& randomMapRow(RandomMapRow row) {
    return randomMapRows()[static_cast<std::size_t>(row)];
}

// The value a row shows now.
inline std::string optionText(const RandomMapOptions& o, RandomMapRow row) {
    switch (row) {
        case RandomMapRow::Land: return o.mapType;
        case RandomMapRow::Size: return o.mapSize;
        case RandomMapRow::Scenery: return o.mapScenery;
        case RandomMapRow::Ore: return o.mapOre;
        case RandomMapRow::Game: return o.mapGameType;
        case RandomMapRow::Credits: return o.mapMoney;
        case RandomMapRow::Tech: return std::to_string(o.mapTech);
    }
    return {};
}

// One tap on a row's value: the next value of its cycle, the first again after the last.
// A value that is not in the cycle steps to the first.
inline void stepOption(RandomMapOptions& o, RandomMapRow row) {
    const auto& values = randomMapRow(row).values;
    const std::string now = optionText(o, row);
    std::size_t next = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == now) next = (i + 1) % values.size();
    const std::string& v = values[next];
    switch (row) {
        case RandomMapRow::Land: o.mapType = v; break;
        case RandomMapRow::Size: o.mapSize = v; break;
        case RandomMapRow::Scenery: o.mapScenery = v; break;
        case RandomMapRow::Ore: o.mapOre = v; break;
        case RandomMapRow::Game: o.mapGameType = v; break;
        case RandomMapRow::Credits: o.mapMoney = v; break;
        case RandomMapRow::Tech: o.mapTech = std::stoi(v); break;
    }
}

// "Credits:" and "Tech:" are shown only with bases.
inline bool rowShown(const RandomMapOptions& o, RandomMapRow row) {
    if (row == RandomMapRow::Credits || row == RandomMapRow::Tech) return o.mapGameType != "Armies";
    return true;
}

}  // namespace tarvoss
