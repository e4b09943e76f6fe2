// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/Colour.h"

#include <ostream>

namespace tarvoss {

namespace {
// Turns colours into names and back through one table indexed by the enum's value, so its order
// must follow Colour, the empty name last.
constexpr std::array<std::string_view, 5> kNames{"Red", "Blue", "Yellow", "Green", ""};
}

std::string_view colourName(Colour c) { return kNames[static_cast<std::size_t>(c)]; }

std::string colourText(Colour c) { return std::string(colourName(c)); }

// Tries the four real colours only, so the empty text finds nothing.
std::optional<Colour> colourNamed(std::string_view name) {
    for (Colour c : kEveryColour)
        if (colourName(c) == name) return c;
    return std::nullopt;
}

Colour colourOrNone(std::string_view name) { return colourNamed(name).value_or(Colour::None); }

std::ostream& operator<<(std::ostream& os, Colour c) { return os << colourName(c); }

}  // namespace tarvoss
