// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/Colour.h"

namespace tarvoss {

namespace {
constexpr std::array<std::string_view, 4> kNames{"Red", "Blue", "Yellow", "Green"};
}

std::string_view colourName(Colour c) { return kNames[static_cast<std::size_t>(c)]; }

std::optional<Colour> colourNamed(std::string_view name) {
    for (Colour c : kEveryColour)
        if (colourName(c) == name) return c;
    return std::nullopt;
}

}  // namespace tarvoss
