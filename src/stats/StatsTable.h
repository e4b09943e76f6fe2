// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers of the statistics table: per colour the units fielded, their hit points, the
// kills, the hit points destroyed and the money, with the two averages.
#include <string>

#include "battle/model/Colour.h"

namespace tarvoss {

struct Game;
struct ColourState;

// value x 10^places, plus 0.5, rounded down, divided by 10^places (halves go up).
double round(double value, int places = 0);

// Adds every record of tankObjects (bases excepted) to the totals of its colour: units and
// their livesinitial, and to the killer's kills and hit points killed. Every record ever made
// counts: destroyed units, walls, the spent records of deployed towers.
void addStatTotals(Game& g);

// One row of the table, in the order of its columns.
struct StatRow {
    double units = 0, hp = 0, averageHp = 0, kills = 0, killHp = 0, averageKill = 0, money = 0;
};
StatRow statRow(const ColourState& c);
// The colour fielded anything in this battle (a record, or strength in some round): a colour
// nobody played gets no row of zeros and no flat line.
bool tookPart(const Game& g, Colour colour);
// "Red wins", "Team A wins", "Draw" when nobody was left, or "Battle ended" after a quit, in
// the player's language.
std::string battleOutcome(const Game& g);

// A number as the table shows it: "4" for a whole value, "2.3" with one decimal otherwise.
std::string statText(double value);

}  // namespace tarvoss
