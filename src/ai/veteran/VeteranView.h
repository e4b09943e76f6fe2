// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a Veteran colour may know when it decides: its own and allied units in full; of the
// enemy only what the fog lets its side see (alpha above 0), and only as it looks: a decoy
// passes for the tank whose picture it wears, and its hit points are guessed from its type
// and whether it smokes. Terrain, bases and the deployment points are the map's and known.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/Colour.h"
#include "battle/model/UnitType.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;
struct Unit;
class NavGrid;

struct SeenEnemy {
    Unit* unit = nullptr;     // to aim at and to tell apart; its hidden fields are not read
    int id = 0;
    tv::Vec2 at;
    UnitType looksLike;       // the row its picture shows (the rhino's for a decoy rhino)
    int livesGuess = 1;       // full hit points of that type, half when it smokes or burns
    int value = 0;            // the price of what it looks like (bases and walls by their worth)
    bool flies = false;       // an air gunner
    bool antiAir = false;     // an anti-air tank or tower
    bool harvests = false;    // an ore truck
    bool shootsBack = false;  // it carries a weapon that hurts
    float threatReach = 0;    // how far its weapon carries
    float halfSize = 20;      // half the smaller side of its picture
};

struct OwnUnit {
    Unit* unit = nullptr;
    tv::Vec2 at;
    float halfSize = 20;  // half the larger side of its picture
};

struct BattleView {
    Colour colour = Colour::None;
    std::vector<SeenEnemy> enemies;
    std::vector<OwnUnit> friends;  // own and allied units alive (bases and walls included)
    std::vector<Unit*> own;        // own units alive, in list order
    Unit* base = nullptr;          // own live base
    // The ways as this side knows them, checked against the terrain once for the decision.
    const NavGrid* grid = nullptr;
};

// The view of the colour in turn after the fog has been brought up to date, with its grid.
BattleView viewOf(Game& g);

// The price of a type as the buy menu lists it; bases and walls get a worth of their own.
int worthOf(std::string_view type);
// Where a colour's units are bought (the map's deployment point).
tv::Vec2 deploymentPoint(const Game& g, Colour colour);
// The straight distance between two points, and whether they lie within `d` on both axes
// (the square that ranges and blasts are measured in).
inline float distanceBetween(tv::Vec2 a, tv::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline bool withinSquare(tv::Vec2 a, tv::Vec2 b, float d) { return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d; }

// Half the larger and the smaller side of a unit's picture.
float outerHalf(const Unit& u);
float innerHalf(const Unit& u);

}  // namespace tarvoss
