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

struct UnitSpec {
    std::string_view type;         // "Tank01" ... "Tank20", "Base", "Wall"
    std::string_view displayName;  // buy-menu name ("RHINO" ...); empty for base and wall
    bool hasBody = true;           // the air gunner flies: no body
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
    std::string_view lookLike;     // the type whose picture it uses: decoys look like others
    int deployedShots = 0;         // a tower's shots per turn once deployed; 0 for the others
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

// The picture a creator uses for a type and colour: "Tank01x_Red.png"; decoys take the
// picture of the type they imitate; an undeployed tower "Tank11x_Red2.png"; "BaseX_Red.png";
// "wall.png".
std::string unitPicture(std::string_view type, std::string_view colour);
// The deployed tower's plain picture, "Tank11x_Red.png".
std::string deployedTowerPicture(std::string_view type, std::string_view colour);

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
