// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/PlayerLetters.h"

#include "battle/model/BattleState.h"

namespace tarvoss {

namespace {

const char* playerOf(char letter) {
    switch (letter) {
        case 'H': return "Human";
        case 'C':
        case 'V': return "Computer";
        default: return "None";
    }
}

}  // namespace

// Letters pair with colours by position in kEveryColour. A missing letter counts as 'N', so "HC"
// gives Human, Computer, then None for the rest; surplus letters are ignored.
void setPlayers(BattleState& b, std::string_view letters) {
    for (std::size_t i = 0; i < kEveryColour.size(); ++i) {
        const char letter = i < letters.size() ? letters[i] : 'N';
        ColourState& c = b.colour(kEveryColour[i]);
        c.player = playerOf(letter);
        // Written for humans and absent colours too, so an earlier "Veteran" does not linger.
        c.computer = letter == 'V' ? "Veteran" : "Standard";
    }
}

// The computer field is read only when a computer plays the colour.
char playerLetter(const ColourState& c) {
    if (c.player == "Computer") return c.computer == "Veteran" ? 'V' : 'C';
    return c.player == "Human" ? 'H' : 'N';
}

}  // namespace tarvoss
