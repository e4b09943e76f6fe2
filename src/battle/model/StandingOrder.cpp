// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/StandingOrder.h"

#include <array>
#include <charconv>
#include <ostream>
#include <utility>

namespace tarvoss {

namespace {

using Kind = StandingOrder::Kind;

// These words must match the whole spelling; those in kCounted match as a prefix, with the count
// behind them.
constexpr std::array<std::pair<std::string_view, Kind>, 4> kPlain{{
    {"None", Kind::None}, {"ProtectBase", Kind::ProtectBase}, {"ProtectOre", Kind::ProtectOre},
    {"TargetOre", Kind::TargetOre}}};
constexpr std::array<std::pair<std::string_view, Kind>, 3> kCounted{{
    {"Random", Kind::Random}, {"Stationary", Kind::Stationary}, {"Escort", Kind::Escort}}};

// Empty for a kind outside kCounted. countedDown never meets that case, since only counted words
// can raise count_ above 1.
std::string_view wordOf(Kind kind) {
    for (const auto& [word, k] : kCounted)
        if (k == kind) return word;
    return {};
}

}  // namespace

StandingOrder::StandingOrder(std::string_view spelled) : spelled_(spelled), kind_(Kind::Unknown) {
    for (const auto& [word, kind] : kPlain)
        if (spelled == word) kind_ = kind;
    for (const auto& [word, kind] : kCounted) {
        if (!spelled.starts_with(word)) continue;
        kind_ = kind;
        const char* last = spelled.data() + spelled.size();
        // from_chars leaves count_ alone when it fails, so the reset also covers a number too big
        // for an int. Text after the digits is ignored.
        if (std::from_chars(spelled.data() + word.size(), last, count_).ec != std::errc{}) count_ = 1;
    }
}

// "Random3" becomes "Random2", then "Random1", then "None". The new order is spelled out and
// parsed again, so words, kind and count stay in agreement.
StandingOrder StandingOrder::countedDown() const {
    if (count_ <= 1) return StandingOrder{};
    return StandingOrder(std::string(wordOf(kind_)) + std::to_string(count_ - 1));
}

std::ostream& operator<<(std::ostream& os, const StandingOrder& o) { return os << o.str(); }

}  // namespace tarvoss
