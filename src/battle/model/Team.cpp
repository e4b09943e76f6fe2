// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/Team.h"

#include <array>
#include <ostream>

namespace tarvoss {

namespace {
// Both tables are indexed by the enumerator's value, so their order must follow Team: None, A, B.
constexpr std::array<char, 3> kLetters{'-', 'A', 'B'};
constexpr std::array<std::string_view, 3> kNames{"-", "A", "B"};
}  // namespace

std::ostream& operator<<(std::ostream& os, Team t) { return os << teamName(t); }

std::string_view teamName(Team t) { return kNames[static_cast<std::size_t>(t)]; }
std::string teamText(Team t) { return std::string(teamName(t)); }
char teamLetter(Team t) { return kLetters[static_cast<std::size_t>(t)]; }

// The index found is cast back to Team. '-' yields Team::None, which differs from the empty result
// for an unknown letter such as 'C' or a lowercase 'a'.
std::optional<Team> teamLettered(char letter) {
    for (std::size_t i = 0; i < kLetters.size(); ++i)
        if (kLetters[i] == letter) return static_cast<Team>(i);
    return std::nullopt;
}

}  // namespace tarvoss
