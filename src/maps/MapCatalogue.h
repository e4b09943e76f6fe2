// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twelve skirmish maps as the setup screen offers them.
#include <array>
#include <string>

namespace tarvoss {

struct Game;

struct SkirmishMapInfo {
    const char* name;
    const char* description;
    // Alliances the map sets when chosen, Red Blue Yellow Green: '-', 'A' or 'B' sets and locks
    // ('-' with unlock true sets and unlocks), '.' leaves the colour as it is.
    const char* alliances;
    bool unlocks;
};

constexpr int kSkirmishMaps = 12;
const SkirmishMapInfo& skirmishMapInfo(int mapSelected);  // 1..12; others give map 1

// Skirmish map 1..12 (Level01..Level09, Battle01..Battle03); false for any other number.
bool buildSkirmishMap(Game& g, int mapSelected);
// Campaign mission 1..8; false for any other number.
bool buildMission(Game& g, int mission);
// The display name of skirmish map 1..12 ("The Bushland" ...).
std::string skirmishMapName(int mapSelected);

}  // namespace tarvoss
