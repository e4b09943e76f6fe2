// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What lies around a computer unit about to move: the nearest object of ten kinds, by the
// Manhattan distance |dx| + |dy|. Each result is the offset from the object to the unit (the
// unit's position minus the object's) and the object's index; nothing found leaves the offset
// at (99999, 99999) and the index at 0.
namespace tarvoss {

struct Game;
struct Unit;

struct Nearest {
    static constexpr float kNone = 99999;
    float dx = kNone, dy = kNone;
    int index = 0;  // into oreObjects for the ore, into tankObjects for the rest

    bool found() const { return index != 0; }
    // Both axes below d.
    bool within(float d) const;
    // At least one axis above d.
    bool beyond(float d) const;
    // Both axes above d.
    bool farFrom(float d) const;
};

struct Surroundings {
    Nearest ore;          // deposits holding ore
    Nearest seenEnemy;    // seen enemies that do not fly (bases, walls, trucks included)
    Nearest enemy;        // enemies that do not fly, seen or not
    Nearest seenHeli;     // seen enemy air gunners
    Nearest heli;         // enemy air gunners, seen or not
    Nearest damaged;      // own units short of hit points, wrecks on the field and u itself included
    Nearest enemyTruck;   // enemy ore trucks, seen or not
    Nearest ownBase;      // own bases, destroyed or not
    Nearest friendUnit;   // live friendly units other than u, bases excepted, walls included
    Nearest repairTank;   // live friendly repair tanks other than u
};

// The ten searches for unit u of the colour in turn. Spent tower records take no part.
Surroundings nearestObjects(const Game& g, const Unit& u);

}  // namespace tarvoss
