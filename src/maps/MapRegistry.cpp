/*
 * Turns a one-based map or mission number into menu text or into a call of the builder that lays
 * the map. Two parallel tables share the index number - 1: one holds the names, descriptions and
 * alliance strings, the other the skirmish builders, so they must stay in the same order. Missions
 * have a builder table of their own and no text. The range checks stand before the lookups, and
 * the builders do their work directly on the Game passed in.
 */
#include "app/Game.h"
#include "maps/MapBuilders.h"
#include "maps/MapCatalogue.h"

namespace tarvoss {

namespace {

constexpr std::array<SkirmishMapInfo, kSkirmishMaps> kMaps = {{
    {"The Bushland", "A close quarters, small map.\nGood for learning the game.", "....", false},
    {"Pigs in the Middle", "Players in the middle of the map\ndefend against those on the\nedge of the map.", ".AA.", false},
    {"Mediterranean", "Large lake in the middle of the\nmap, land around the edges.", ".--.", true},
    {"Ore Rush", "Control the large ore field in\nthe centre of the map to win\nthe game.", "....", false},
    {"Desolate Plains", "Large map with random ore\nfield placement.", "....", false},
    {"Thin Ice", "River separates east from west\nwith two crossings.", "....", false},
    {"Random Map Generator", "Generates a custom random map\nbased on user parameters.", "....", false},
    {"Deathmatch", "Start off with $15,000\ncredits to spend.", "....", false},
    {"Red Under Siege", "Red base is under siege\nby allied forces.", "ABBB", false},
    {"The Battlefield", "No bases.  Large armies.\nBig battles!", "----", true},
    {"Quick Skirmish", "No bases.  Small armies.\nQuick skirmish battles!", "....", false},
    {"Mountain Pass", "No bases.  Small armies.\nBattle in the icy mountains.", "....", false},
}};

using Builder = void (*)(Game&);
// The position picks the function: map 7 takes index 6, Level07, matching the "Random Map
// Generator" row above.
constexpr Builder kSkirmishBuilders[kSkirmishMaps] = {Level01, Level02, Level03, Level04, Level05, Level06,
                                                      Level07, Level08, Level09, Battle01, Battle02, Battle03};
constexpr Builder kMissionBuilders[8] = {Campaign01, Campaign02, Campaign03, Campaign04,
                                         Campaign05, Campaign06, Campaign07, Campaign08};

}  // namespace

// The fallback keeps the index between 0 and 11 whatever number comes in.
const SkirmishMapInfo& skirmishMapInfo(int mapSelected) {
    if (mapSelected < 1 || mapSelected > kSkirmishMaps) mapSelected = 1;
    return kMaps[mapSelected - 1];
}

std::string skirmishMapName(int mapSelected) {
    if (mapSelected < 1 || mapSelected > kSkirmishMaps) return "";
    return kMaps[mapSelected - 1].name;
}

// True means only that a builder was run; the builder itself returns nothing to report.
bool buildSkirmishMap(Game& g, int mapSelected) {
    if (mapSelected < 1 || mapSelected > kSkirmishMaps) return false;
    kSkirmishBuilders[mapSelected - 1](g);
    return true;
}

bool buildMission(Game& g, int mission) {
    if (mission < 1 || mission > 8) return false;
    kMissionBuilders[mission - 1](g);
    return true;
}

}  // namespace tarvoss
