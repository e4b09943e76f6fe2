// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of the battle in progress. One battle at a time; the battle reset clears them at
// the start of every battle, and the map builder then fills them.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/Colour.h"
#include "battle/model/OneBasedList.h"
#include "battle/model/Terrain.h"
#include "battle/model/Unit.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Display.h"
#include "platform/Translation.h"

namespace tarvoss {

struct BattleContext;

// Everything kept per colour (RedTeam, RedMoney, RedX, statRedKills, trendRed ...).
struct ColourState {
    // Who plays it and its alliance: set by the setup screens, not touched by the reset.
    std::string player = "None";  // "Human", "Computer", "None"
    Team team = Team::None;
    // Which computer plays it when player is "Computer": "Standard" (the rules' computer) or
    // "Veteran" (ai/veteran). Set with player.
    std::string computer = "Standard";
    // Set by the map builder.
    int money = 0;
    float deployX = 0, deployY = 0;
    // Reset by every battle.
    int units = 0;  // live units, walls not counted (the victory check)
    int statMoney = 0;  // credits spent on units
    int statUnits = 0, statHP = 0, statKills = 0, statKillHP = 0;
    std::vector<double> trend;  // strength at the end of each round
};

struct WorldLimits {
    float XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

// A smoke or flames animation on a damaged or destroyed unit.
struct SmokeEntry {
    int id = 0;        // the unit's id
    std::string type;  // "Smoke" or "Flames"
    std::shared_ptr<tv::Sprite> view;
};

// A crack on a damaged wall.
struct CrackEntry {
    int id = 0;  // the wall's id
    tv::ObjectPtr view;
};

// The "DECOY" label that only a decoy's owner sees.
struct DecoyLabel {
    int tankId = 0;      // the decoy's id
    Colour colour = Colour::None;  // the decoy's colour
    tv::ObjectPtr view;
};

// A caption on the world layer that is kept on the screen, and the world place it stands at
// whenever that place is in view.
struct KeptCaption {
    std::weak_ptr<tv::Text> text;
    tv::Vec2 place;
};

struct BattleState {
    // Also the names a player reads, translated where they are shown.
    static constexpr std::array<const char*, 4> kColours{N_("Red"), N_("Blue"), N_("Yellow"), N_("Green")};

    // Players and sides (setup screens; the reset leaves them).
    int FogOfWarFlag = 1;
    int diffStatus = 1;
    int mapSelected = 1;
    std::string levelChoice = "Campaign01";

    // Set by the map builder.
    std::string Map;
    WorldLimits worldLimits;
    float adjustedXMax = 0, adjustedYMax = 0;
    std::shared_ptr<tv::Group> GameObjects;  // the world layer
    OneBasedList<std::shared_ptr<tv::Image>> Ground;
    std::vector<KeptCaption> keptCaptions;  // world-layer hints that follow the camera

    // Reset at the start of every battle.
    Colour WhoseTurn = Colour::Red;
    int turnsPlayed = 0;
    float ScaleX = 1, ScaleY = 1;
    int armed = 0;  // 0 move mode, 1 fire mode
    OneBasedList<UnitPtr> tankObjects;
    int tankId = 1;
    OneBasedList<TerrainPiece> treeObjects;
    int treeId = 1;
    OneBasedList<TerrainPiece> waterObjects;
    int waterId = 1;
    OneBasedList<OreDeposit> oreObjects;
    int oreId = 1;
    OneBasedList<DecoyLabel> addDecoy;
    int decoyId = 1;
    OneBasedList<std::shared_ptr<tv::Line>> bulletTracing;
    int traceN = 1;
    OneBasedList<SmokeEntry> smoke;
    int smokeN = 1;
    OneBasedList<CrackEntry> crack;
    int crackN = 1;
    OneBasedList<tv::TimerId> myTimers;
    int myTimersN = 1;
    int nextT = 1;
    int buyMenuOptions = 20;
    int computerNoAirUnits = 0;
    int computerMainlyAirUnits = 0;
    int computerMainlyRocketUnits = 0;
    int moveLogic = 0;
    int TeamAUnits = 0, TeamBUnits = 0, TeamCUnits = 0;

    // Camera (start-up and the camera moves).
    bool cameraDragging = false;
    float cameraX = 0, cameraY = 0;

    // Set later in the battle.
    std::shared_ptr<tv::Image> target;    // the selection marker
    std::shared_ptr<tv::Group> InfoBar;   // the status bar
    int BaseFlag = 0;                     // the colour in turn owns a live base
    float KeepScaleX = 1, KeepScaleY = 1;  // the human zoom kept during a computer turn
    int totalMoves = 0;
    int movePct = 0;
    float setx = 0, sety = 0;
    int MaxQ = 0;

    // The record of "Red", "Blue", "Yellow" or "Green". Any other name is a mistake in the
    // code or a file: it is said once a battle on the console and gets a fresh record that
    // belongs to no colour (player "None"), so a bad name never reaches a real colour.
    ColourState& colour(std::string_view name);
    const ColourState& colour(std::string_view name) const;
    // None has a fresh record of no colour too, without a word: it is no mistake.
    ColourState& colour(Colour c);
    const ColourState& colour(Colour c) const;

    // Handed out by placeUnit for a type that does not exist; in no list.
    Unit spareUnit;

    tv::Console* console = nullptr;  // where a lookup by an unknown colour name is reported

private:
    std::array<ColourState, 4> colours_;
    mutable ColourState noColour_;
    mutable std::vector<std::string> unknownSaid_;  // reported this battle already

    ColourState& unknownColour(std::string_view name) const;

public:
    void forgetUnknownNames() { unknownSaid_.clear(); }  // a new battle says them again
};

// The one battle reset, used by the skirmish start and the campaign start alike. Also clears
// what a previous battle left: its world layer and bodies, its status bar, its pending timers.
void resetBattle(BattleContext& g);

// Copies the alliance of the unit's colour into its team; a unit of no colour keeps its team.
void assignTeam(BattleContext& g, Unit& u);

// The alliance of the colour in turn, or no key when it has none (no unit's team matches it).
AllianceKey allianceKey(const BattleContext& g);

// The unit is the colour in turn's own or its ally's.
bool isFriendly(const BattleContext& g, const Unit& u);

// The colour whose turn it is has a base still standing (it can buy).
bool ownsLiveBase(const BattleContext& g);

// Where unit tankObjects[id] is on the screen now; nothing when there is no such unit or it
// has no view.
std::optional<tv::Vec2> unitScreenPoint(const BattleState& b, int id);

}  // namespace tarvoss
