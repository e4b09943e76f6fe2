// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/UnitMarks.h"

#include <array>
#include <ostream>

namespace tarvoss {

std::string_view damageMarkName(DamageMark m) {
    static constexpr std::array<std::string_view, 4> kNames{"None", "Smoke", "Flames", "Crack"};
    // The words stand in the enum's order because the mark's value is the index: Flames is 2 and
    // gives "Flames". A new mark needs its word at the same position.
    return kNames[static_cast<std::size_t>(m)];
}

std::ostream& operator<<(std::ostream& os, DamageMark m) { return os << damageMarkName(m); }
std::ostream& operator<<(std::ostream& os, const KillCredit& k) { return os << k.name(); }

}  // namespace tarvoss
