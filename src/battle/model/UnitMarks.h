// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two marks a unit record carries through the battle: the damage effect attached to it, and
// who destroyed it. Both read and print as the words the dump and the statistics use.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "battle/model/Colour.h"

namespace tarvoss {

// "None" at creation, then "Smoke", "Flames" or "Crack".
enum class DamageMark : unsigned char { None, Smoke, Flames, Crack };
std::string_view damageMarkName(DamageMark m);
inline bool operator==(DamageMark m, std::string_view name) { return damageMarkName(m) == name; }
std::ostream& operator<<(std::ostream& os, DamageMark m);

// "None" until a colour destroys the unit, then that colour.
class KillCredit {
public:
    KillCredit() = default;
    KillCredit(Colour c) : by_(c == Colour::None ? std::nullopt : std::optional<Colour>(c)) {}  // NOLINT
    // From a colour's name; "None" (or any other word) is no credit.
    KillCredit(std::string_view name) : by_(colourNamed(name)) {}  // NOLINT
    KillCredit(const char* name) : KillCredit(std::string_view(name)) {}  // NOLINT

    bool none() const { return !by_; }
    std::optional<Colour> colour() const { return by_; }
    std::string_view name() const { return by_ ? colourName(*by_) : "None"; }

    friend bool operator==(const KillCredit& k, std::string_view name) { return k.name() == name; }

private:
    std::optional<Colour> by_;
};
std::ostream& operator<<(std::ostream& os, const KillCredit& k);

}  // namespace tarvoss
