// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four colours: each has its own tint and its own insignia shape, so that sides can be
// told apart without relying on colour (Red a star, Blue a ring, Yellow a triangle, Green a square).
#include <array>
#include <string>

#include "Canvas.h"

namespace assetgen {

enum class Insignia { Star, Ring, Triangle, Square };

struct Team {
    std::string name;  // "Red", "Blue", "Yellow", "Green"
    Rgb paint;         // main hull colour
    Rgb light;         // lit faces
    Rgb dark;          // shaded faces and panel lines
    Insignia insignia;
};

const std::array<Team, 4>& teams();

// The insignia shape alone, centred at (cx, cy) within radius r (filled path left in cr).
void insigniaPath(cairo_t* cr, Insignia shape, double cx, double cy, double r);
// A roundel: dark disc, white insignia; readable on every tint and terrain.
void drawRoundel(cairo_t* cr, const Team& team, double cx, double cy, double r);
// The colour's emblem used on symbols and bases: team-coloured plate with the white insignia.
void drawEmblem(cairo_t* cr, const Team& team, double cx, double cy, double r);

}  // namespace assetgen
