// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A unit's standing order for the computer's movement, as map builders and purchases spell it:
// "None", "ProtectBase", "ProtectOre", "TargetOre", or "Random", "Stationary", "Escort"
// followed by how many moves it lasts ("Random30"). It keeps the words it was given, which
// the dump prints, and tells the computer its kind and count without reading them again.
#include <iosfwd>
#include <string>
#include <string_view>

namespace tarvoss {

class StandingOrder {
public:
    enum class Kind : unsigned char { None, ProtectBase, ProtectOre, TargetOre, Random, Stationary, Escort, Unknown };

    StandingOrder() = default;
    StandingOrder(std::string_view spelled);  // NOLINT: an order reads as its words
    StandingOrder(const char* spelled) : StandingOrder(std::string_view(spelled)) {}  // NOLINT
    StandingOrder(const std::string& spelled) : StandingOrder(std::string_view(spelled)) {}  // NOLINT

    Kind kind() const { return kind_; }
    // The count after a counted order's word; anything unreadable counts as 1 (its last move).
    int count() const { return count_; }
    // The order after one more move under it: the count less 1, or "None" once it runs out.
    StandingOrder countedDown() const;

    const std::string& str() const { return spelled_; }
    operator std::string_view() const { return spelled_; }  // NOLINT
    friend bool operator==(const StandingOrder& o, std::string_view spelled) { return o.spelled_ == spelled; }

private:
    std::string spelled_ = "None";
    Kind kind_ = Kind::None;
    int count_ = 1;
};

std::ostream& operator<<(std::ostream& os, const StandingOrder& o);

}  // namespace tarvoss
