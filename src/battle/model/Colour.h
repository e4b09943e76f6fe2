// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four colours, in turn order, and None for a record or a field that belongs to no colour.
// Their names ("Red" ...) are what the console, the dump, the map builders and the value files
// spell; None spells nothing, and a name that is none of the four has no colour.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tarvoss {

enum class Colour : unsigned char { Red, Blue, Yellow, Green, None };
constexpr std::array<Colour, 4> kEveryColour{Colour::Red, Colour::Blue, Colour::Yellow, Colour::Green};

std::string_view colourName(Colour c);  // "" for None
std::string colourText(Colour c);       // the name as a string, for building texts
std::optional<Colour> colourNamed(std::string_view name);
// The colour of that name, or None for any other text (the empty one included).
Colour colourOrNone(std::string_view name);
std::ostream& operator<<(std::ostream& os, Colour c);

}  // namespace tarvoss
