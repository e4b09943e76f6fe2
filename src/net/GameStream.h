// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game's durable stream of input events: this client publishes its own seats' events,
// sealed with their secrets, and reads everyone's (its own too) through the gate, in the
// order the server keeps them. A client that comes back reads the stream from its start.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "net/EventGate.h"
#include "net/LobbyGame.h"
#include "net/NatsLink.h"
#include "net/SeatKeyChain.h"

namespace tarvoss::net {

class GameStream {
public:
    GameStream(NatsLink& link, const LobbyGame& game);
    bool open(std::string* error);

    EventGate& gate() { return gate_; }
    // "" when the server kept the event, otherwise why not.
    std::string publish(const std::string& seat, const SeatKeyChain& chain, std::uint64_t step,
                        const std::string& content);
    // The next event from the stream, admitted or turned away; nothing when none came in time.
    std::optional<GateVerdict> next(int timeoutMs);
    // Asked to learn the seats again when an event comes for a seat the gate does not know: a
    // player who has just taken a seat may be heard before this screen read its anchor. At most
    // once a second, so a stream of forged seats costs little; an event heard in between is held
    // (never dropped) and judged again at the next learning.
    void relearnSeatsWith(std::function<void()> relearn) { relearn_ = std::move(relearn); }

private:
    NatsLink& link_;
    std::string game_;
    std::string stream_, subject_;
    EventGate gate_;
    std::unique_ptr<Subscription> incoming_;
    std::map<std::string, std::uint64_t> published_;  // the last sequence number sent per seat
    std::optional<GateVerdict> judgeHeld();

    std::function<void()> relearn_;
    std::chrono::steady_clock::time_point lastRelearn_{};
    std::deque<std::string> held_;      // events for unknown seats, waiting for the next learning
    std::deque<GateVerdict> judged_;    // held events judged again, handed out one a call
};

}  // namespace tarvoss::net
