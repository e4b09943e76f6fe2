// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/SeatKeyChain.h"

#include <optional>

namespace tarvoss::net {

namespace {

// Builds a seat's hash chain and hands its links out backwards. The constructor walks the whole
// chain once, keeping the checkpoints and the anchor; key() rebuilds one stretch from its
// checkpoint when needed, under a mutex because const calls share that cache. keyFollows() is the
// receiver's check.
Digest nextLink(const Digest& link) {
    return sha256(std::string_view(reinterpret_cast<const char*>(link.data()), link.size()));
}

// Takes exactly 64 digits, lowercase only: "A" is refused.
std::optional<Digest> fromHex(const std::string& hex) {
    auto value = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    Digest d;
    if (hex.size() != 2 * d.size()) return std::nullopt;
    for (std::size_t i = 0; i < d.size(); ++i) {
        int hi = value(hex[2 * i]), lo = value(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        d[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return d;
}

}  // namespace

bool keyFollows(const std::string& key, const std::string& known) {
    auto link = fromHex(key);
    return link && sameInConstantTime(toHex(nextLink(*link)), known);
}

SeatKeyChain::SeatKeyChain(std::string secret) {
    Digest link = sha256(secret);
    for (std::uint64_t j = 0; j < kChainLength; ++j) {
        if (j % kCheckpointEvery == 0) checkpoints_.push_back(link);
        link = nextLink(link);
    }
    anchor_ = toHex(link);
}

std::string SeatKeyChain::key(std::uint64_t sequence) const {
    if (sequence < 1 || sequence > kChainLength) return "";
    // Event 1 gives j = 131071, one hash before the anchor: checkpoint 255, place 511. Event 2
    // gives place 510, so events 1 to 512 share one stretch.
    const std::uint64_t j = kChainLength - sequence;
    std::lock_guard lock(stretch_->mutex);
    if (stretch_->checkpoint != j / kCheckpointEvery) {
        stretch_->checkpoint = j / kCheckpointEvery;
        stretch_->links.assign(1, checkpoints_[stretch_->checkpoint]);
        for (std::uint64_t i = 1; i < kCheckpointEvery; ++i) stretch_->links.push_back(nextLink(stretch_->links.back()));
    }
    return toHex(stretch_->links[j % kCheckpointEvery]);
}

}  // namespace tarvoss::net
