// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four colours, in turn order. Their names ("Red" ...) are what the console, the dump,
// the map builders and the value files spell; a name that is none of the four has no colour.
#include <array>
#include <optional>
#include <string_view>

namespace tarvoss {

enum class Colour : unsigned char { Red, Blue, Yellow, Green };
constexpr std::array<Colour, 4> kEveryColour{Colour::Red, Colour::Blue, Colour::Yellow, Colour::Green};

std::string_view colourName(Colour c);
std::optional<Colour> colourNamed(std::string_view name);

}  // namespace tarvoss
