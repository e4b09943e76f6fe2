// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit catalogue: one table row per type sets its strength, and one definer applies a row.
#include <span>
#include <string>
#include <string_view>

#include "battle/model/Unit.h"
#include "platform/Physics.h"

namespace tarvoss {

struct BattleContext;

// Which fire handler a unit gets in fire mode.
enum class FireKind : unsigned char {
    Gun,       // a shell toward the aim point
    Area,      // a blast around the aim point: missiles, artillery, anti-air, the air gunner
    Detonate,  // acts on the first touch: the kamikaze blows up, a mobile tower deploys
};

// What the computer fires with a unit.
enum class ComputerShotKind : unsigned char {
    None,       // bases, walls, undeployed towers and the kamikaze never fire
    Shell,      // Tank01 to Tank09, the deployed Tank11, Tank20: a shell flies
    Rockets,    // Tank12, Tank13, Tank15: a 200 x 100 box
    DeathHead,  // Tank14: a 300 x 300 box inside a 400 x 400 one
    AirGuns,    // Tank17: a 100 x 100 box around the target
    AntiAir,    // Tank18, the deployed Tank19: air gunners in a 100 x 100 box around the target
    Repair,     // Tank10: a shell that heals
};

// The blast an area-fire unit lays down, and its box around the impact (half sizes).
enum class AreaBlastKind : unsigned char { None, Rockets, DeathHead, AirGuns, AntiAir };
struct AreaBlast {
    AreaBlastKind kind = AreaBlastKind::None;
    float halfWidth = 0, halfHeight = 0;
    float ringHalf = 0;  // the death head's outer ring, glancing blows only; 0 for none
};

// An animated unit's sheet: equal frames across the picture, one sequence.
struct SpriteSheet {
    float frameWidth = 0, frameHeight = 0;
    int frames = 0;
    std::string_view sequence;
    double sequenceMs = 0;
    bool alwaysPlays = false;  // the rotor always turns; the truck's wheels only while it harvests
};

struct UnitSpec {
    std::string_view type;         // "Tank01" ... "Tank20", "Base", "Wall"
    std::string_view displayName;  // buy-menu name ("RHINO" ...); empty for base and wall
    bool flies = false;            // the air gunner: no body, over terrain and units alike
    tv::BodyKind bodyKind = tv::BodyKind::Dynamic;
    float density = 1;
    float friction = 0;
    bool bullet = true;  // continuous collision detection
    float linearDamping = 1;
    int lives = 0;
    int range = 0;
    int damage = 0;
    int vision = 0;
    double stealth = 1;
    double movePower = 0;
    bool hasAccuracy = true;
    int accuracy = 0;
    int critical = 0;
    int moves = 0;  // reset and moves at creation
    int shots = 0;  // shotsreset and shots at creation
    int removeN = 0;
    float alpha = 1;
    std::string_view createdAs;    // the type value at creation: "Tank11_ini" for a tower
    std::string_view spentAs;      // a tower's spent record: "Tank11_done"; empty for the others
    std::string_view lookLike;     // the type whose picture it uses: decoys look like others
    int deployedShots = 0;         // a tower's shots per turn once deployed; 0 for the others
    bool harvests = false;         // the ore truck earns credits at ore deposits
    bool repairs = false;          // its hits heal instead of harming
    bool antiAir = false;          // built to shoot air gunners down (in any form)
    bool isBase = false;
    bool isWall = false;
    FireKind fireKind = FireKind::Gun;  // as it stands; a mobile tower detonates (deploys)
    ComputerShotKind computerShot = ComputerShotKind::Shell;  // as it stands
    AreaBlast blast;               // for FireKind::Area
    const SpriteSheet* sheet = nullptr;  // animated units only
    // The buy menu shows the air gunner by a still picture of its own ("Tank17x_Redbtn.png").
    bool buttonPicture = false;
};

// A type's moves and shots a turn once it is ready to fight: a tower's as it stands deployed
// (it never moves again), every other type's as it is created.
constexpr int movesPerTurn(const UnitSpec& s) { return s.deployedShots > 0 ? 0 : s.moves; }
constexpr int shotsPerTurn(const UnitSpec& s) { return s.deployedShots > 0 ? s.deployedShots : s.shots; }

constexpr float kAngularDamping = 99999999;  // collisions never turn a unit

// Every row, Tank01 .. Tank20, Base, Wall.
std::span<const UnitSpec> unitCatalogue();
// The row of a type; "Tank11_ini" and "Tank11_done" give Tank11's row; nullptr for no type.
const UnitSpec* unitSpec(std::string_view type);
bool isTowerType(std::string_view type);  // Tank11, Tank15, Tank19 (any form)
bool isMobileTower(const Unit& u);        // a tower not yet deployed ("Tank11_ini" ...)

// Traits of a unit's type, read from its row; a record of no known type has none of them.
bool isDecoy(const UnitSpec& s);               // wears another type's picture
bool flies(const Unit& u);                     // the air gunner
bool harvests(const Unit& u);                  // the ore truck
bool repairs(const Unit& u);                   // the repair tank
bool isBase(const Unit& u);
bool isWall(const Unit& u);
bool isTower(const Unit& u);                   // Tank11, Tank15, Tank19 in any form
bool isDeployedTower(const Unit& u);           // a tower as it stands deployed ("Tank11" ...)
bool isSpentTower(const Unit& u);              // "Tank11_done" ...: takes no further part
bool isAntiAir(const Unit& u);                 // Tank18, Tank19 in any form
bool isAntiAirGun(const Unit& u);              // the mobile anti-air tank (Tank18)
bool isAntiAirTower(const Unit& u);            // the deployed anti-air tower (Tank19)
bool isKamikaze(const Unit& u);                // detonates as it stands (Tank16)
FireKind fireKindOf(const Unit& u);            // a unit of no known type fires as a gun
ComputerShotKind computerShotKind(const Unit& u);
const AreaBlast& areaBlastOf(const Unit& u);   // kind None for all but standing area-fire units
const AreaBlast& areaBlastOf(AreaBlastKind kind);  // the boxes of each kind of area shot

// The picture a creator uses for a type and colour: "Tank01x_Red.png"; decoys take the
// picture of the type they imitate; an undeployed tower "Tank11x_Red2.png"; "BaseX_Red.png";
// "wall.png".
std::string unitPicture(std::string_view type, Colour colour);
// The deployed tower's plain picture, "Tank11x_Red.png".
std::string deployedTowerPicture(std::string_view type, Colour colour);

// Applies a row to the record stored at tankObjects[tankId]: body, fields, team, world layer.
void defineUnit(BattleContext& g, Unit& unit, const UnitSpec& spec);

// The definers by type name; each applies its own row.
void Tank01(BattleContext& g, Unit& u);
void Tank02(BattleContext& g, Unit& u);
void Tank03(BattleContext& g, Unit& u);
void Tank04(BattleContext& g, Unit& u);
void Tank05(BattleContext& g, Unit& u);
void Tank06(BattleContext& g, Unit& u);
void Tank07(BattleContext& g, Unit& u);
void Tank08(BattleContext& g, Unit& u);
void Tank09(BattleContext& g, Unit& u);
void Tank10(BattleContext& g, Unit& u);
void Tank11(BattleContext& g, Unit& u);
void Tank12(BattleContext& g, Unit& u);
void Tank13(BattleContext& g, Unit& u);
void Tank14(BattleContext& g, Unit& u);
void Tank15(BattleContext& g, Unit& u);
void Tank16(BattleContext& g, Unit& u);
void Tank17(BattleContext& g, Unit& u);
void Tank18(BattleContext& g, Unit& u);
void Tank19(BattleContext& g, Unit& u);
void Tank20(BattleContext& g, Unit& u);
void Base(BattleContext& g, Unit& u);
void Wall(BattleContext& g, Unit& u);

// Creates the picture (or sprite) of a type and colour at (x, y) turned by rotation, stores
// the record at tankId, runs the type's definer and returns the record. Towers come out in
// their mobile form. An unknown type or colour places nothing, says so in one console line and
// returns a spare record that is in no list.
Unit& placeUnit(BattleContext& g, std::string_view type, Colour colour, float x, float y, float rotation = 0);
// The same from a builder's table, which names the colour: a name of none of the four is said.
Unit& placeUnit(BattleContext& g, std::string_view type, std::string_view colour, float x, float y, float rotation = 0);

// A map's ready tower: the deployed type and picture, no moves, its shots per turn set, a
// static body. Does nothing to a record that is not a mobile tower.
void preDeployTower(BattleContext& g, Unit& tower);

// The in-play deployment of a mobile tower: the mobile record becomes the spent "_done"
// record (x -1000, lives 0) and a new deployed record is appended at its place, carrying its
// lives, with no moves and 0 shots this turn. The body keeps its kind (see makeStatic).
// Returns the new record; a record that is not a mobile tower is returned unchanged.
Unit& deployTower(BattleContext& g, Unit& mobile);

// Makes a unit's body static (a tower that will never move again).
void makeStatic(Unit& unit);

}  // namespace tarvoss
