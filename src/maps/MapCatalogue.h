// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twelve skirmish maps as the setup screen offers them.
#include <array>
#include <string>

namespace tarvoss {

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

}  // namespace tarvoss
