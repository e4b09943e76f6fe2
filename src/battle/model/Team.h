// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A colour's alliance: none ("-"), A or B. The names are what the dump, the setup screen, the
// record's teams line and the command line spell.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tarvoss {

enum class Team : unsigned char { None, A, B };

std::string_view teamName(Team t);  // "-", "A", "B"
std::string teamText(Team t);       // the name as a string, for building texts
char teamLetter(Team t);            // '-', 'A', 'B'
std::optional<Team> teamLettered(char letter);
std::ostream& operator<<(std::ostream& os, Team t);

// The side a colour fights on for friend and foe: its alliance, or nothing when it has none,
// and then only its own units are friends (no unit's team matches an empty key).
using AllianceKey = std::optional<Team>;
inline AllianceKey allianceKeyOf(Team t) { return t == Team::None ? AllianceKey{} : AllianceKey{t}; }

}  // namespace tarvoss
