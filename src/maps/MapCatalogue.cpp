// SPDX-License-Identifier: GPL-3.0-or-later
#include "maps/MapCatalogue.h"

#include "game/Game.h"
#include "maps/MapBuilders.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// Row order is the map number: map n reads row n - 1, so a row moved here must move in
// kSkirmishBuilders too. The alliance string has one character per colour, so ".AA." puts Blue and
// Yellow in A and leaves Red and Green alone.
constexpr std::array<SkirmishMapInfo, kSkirmishMaps> kMaps = {{
    {N_("The Bushland"), N_("A close quarters, small map.\nGood for learning the game."), "....", false},
    {N_("Pigs in the Middle"), N_("Players in the middle of the map\ndefend against those on the\nedge of the map."), ".AA.", false},
    {N_("Mediterranean"), N_("Large lake in the middle of the\nmap, land around the edges."), ".--.", true},
    {N_("Ore Rush"), N_("Control the large ore field in\nthe centre of the map to win\nthe game."), "....", false},
    {N_("Desolate Plains"), N_("Large map with random ore\nfield placement."), "....", false},
    {N_("Thin Ice"), N_("River separates east from west\nwith two crossings."), "....", false},
    {N_("Random Map Generator"), N_("Generates a custom random map\nbased on user parameters."), "....", false},
    {N_("Deathmatch"), N_("Start off with $15,000\ncredits to spend."), "....", false},
    {N_("Red Under Siege"), N_("Red base is under siege\nby allied forces."), "ABBB", false},
    {N_("The Battlefield"), N_("No bases.  Large armies.\nBig battles!"), "----", true},
    {N_("Quick Skirmish"), N_("No bases.  Small armies.\nQuick skirmish battles!"), "....", false},
    {N_("Mountain Pass"), N_("No bases.  Small armies.\nBattle in the icy mountains."), "....", false},
}};

using Builder = void (*)(Game&);
// Called without a null check, so there must be a builder in each of the kSkirmishMaps places; too
// short a list would still compile and leave null pointers at its end. Map 10 takes index 9,
// Battle01.
constexpr Builder kSkirmishBuilders[kSkirmishMaps] = {Level01, Level02, Level03, Level04, Level05, Level06,
                                                      Level07, Level08, Level09, Battle01, Battle02, Battle03};
constexpr Builder kMissionBuilders[8] = {Campaign01, Campaign02, Campaign03, Campaign04,
                                         Campaign05, Campaign06, Campaign07, Campaign08};

}  // namespace

// Returns a reference, so a bad number has to land on some row: 0 and 13 both give the first. The
// table is static, so the reference stays valid.
const SkirmishMapInfo& skirmishMapInfo(int mapSelected) {
    if (mapSelected < 1 || mapSelected > kSkirmishMaps) mapSelected = 1;
    return kMaps[mapSelected - 1];
}

// Unlike skirmishMapInfo, a bad number gives an empty string here, not the first map's name.
std::string skirmishMapName(int mapSelected) {
    if (mapSelected < 1 || mapSelected > kSkirmishMaps) return "";
    return kMaps[mapSelected - 1].name;
}

bool buildSkirmishMap(Game& g, int mapSelected) {
    if (mapSelected < 1 || mapSelected > kSkirmishMaps) return false;
    kSkirmishBuilders[mapSelected - 1](g);
    return true;
}

// The 8 here must match the length of kMissionBuilders. A refused number returns before g is
// touched.
bool buildMission(Game& g, int mission) {
    if (mission < 1 || mission > 8) return false;
    kMissionBuilders[mission - 1](g);
    return true;
}

}  // namespace tarvoss
