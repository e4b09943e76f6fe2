// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys a seat seals its events with. From the seat's secret s comes a chain of hashes
// k0 = SHA-256(s), k(j+1) = SHA-256(kj); its last link, the anchor, is all the seat tells anyone else.
// Event n is sealed with the link n places before the anchor and shows that link, so every
// receiver checks it by hashing it once to the link it already knows, while nobody can work
// out the next link without the secret. The secret itself never leaves the player's machine.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/Sha256.h"

namespace tarvoss::net {

constexpr std::uint64_t kChainLength = 1 << 17;  // events a seat can send in one game

class SeatKeyChain {
public:
    explicit SeatKeyChain(std::string secret);
    const std::string& anchor() const { return anchor_; }
    // The key of event `sequence` (1 to kChainLength); empty beyond the chain's end.
    std::string key(std::uint64_t sequence) const;

private:
    static constexpr std::uint64_t kCheckpointEvery = 512;
    std::vector<Digest> checkpoints_;  // every 512th link from the secret
    std::string anchor_;
    // The links between two checkpoints that the last key came from: a seat's keys are asked
    // for one after the other, so each stretch is worked out once instead of once per event.
    struct Stretch {
        std::mutex mutex;
        std::uint64_t checkpoint = ~std::uint64_t{0};
        std::vector<Digest> links;
    };
    std::unique_ptr<Stretch> stretch_ = std::make_unique<Stretch>();
};

// Whether `key` (hex) is the link just before `known` (the anchor, or the last event's key).
bool keyFollows(const std::string& key, const std::string& known);

}  // namespace tarvoss::net
