// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the computer looks at before it buys: how near the seen enemies come to its bases and
// its ore trucks, and what its army is made of. Both are taken once, before any purchase.
namespace tarvoss {

struct Game;

// The per-axis distances from the nearest reference unit to the nearest enemy, the pair
// with the smallest Manhattan distance |dx| + |dy| (the first found on a tie); 99999 on
// both axes when there is none.
struct ThreatDistance {
    static constexpr double kNone = 99999;
    double x = kNone;
    double y = kNone;
    // Both axes below d.
    bool within(double d) const { return x < d && y < d; }
};

struct Threats {
    ThreatDistance base;     // enemy_x, enemy_y: land enemies from the bases
    ThreatDistance ore;      // enemy_x2, enemy_y2: land enemies from the live trucks
    ThreatDistance airBase;  // enemy_x3, enemy_y3: air gunners from the bases
    ThreatDistance airOre;   // enemy_x4, enemy_y4: air gunners from the live trucks
};

// The four measurements for the colour in turn. "Land enemies" leave out the air gunner, the
// anti-air tank and the ore truck; bases and walls count. Every base of the colour is a
// reference, destroyed or not; only live trucks are.
Threats measureThreats(const Game& g);

// The colour in turn's live records, counted once.
struct ArmyCensus {
    int unitsLand = 0;      // all but bases, air gunners, trucks and towers (undeployed towers count)
    int unitsAir = 0;       // air gunners
    int unitsNone = 0;      // land units without a standing order
    int oreAttack = 0;      // "TargetOre"
    int baseProtect = 0;    // "ProtectBase", not the air gunner or the anti-air tank
    int oreProtect = 0;     // "ProtectOre", likewise
    int oreTrucks = 0;
    int towerAir = 0;       // deployed anti-air towers
    int towerLand = 0;      // deployed defence and missile towers
    int unitsEnemyAir = 0;  // seen enemy air gunners
    int unitsRhino = 0;
    int unitsRepair = 0;
    int antiAir = 0;        // anti-air tanks (not printed)
};

ArmyCensus takeCensus(const Game& g);
// The debug lines "unitsLand = " ... "unitsRepair = ", in that order.
void printCensus(Game& g, const ArmyCensus& c);

}  // namespace tarvoss
