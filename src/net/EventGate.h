// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every receiver does with the events of a game's stream before one reaches the battle:
// an event must be for this game, come from a seat whose anchor the gate holds, follow the
// seat's previous event exactly (no repeats, nothing skipped, no step going back), show the
// next key of the seat's chain and carry the code that key gives it. Anything else is turned
// away with a reason; nothing here can crash on it.
#include <map>
#include <string>
#include <string_view>

#include "net/EventEnvelope.h"

namespace tarvoss::net {

struct GateVerdict {
    bool accepted = false;
    EventEnvelope event;  // when accepted
    std::string reason;   // when turned away: a short line for the console (none for a resend's later copies)
    bool unknownSeat = false;  // turned away for a seat this gate does not know (yet)
    std::int64_t keptAtMs = 0;  // when the server kept the event (Subscription::keptAtMs), 0 if not known
};

class EventGate {
public:
    explicit EventGate(std::string game) : game_(std::move(game)) {}
    // The seat's anchor, as its player published it on taking the seat.
    void trustSeat(const std::string& seat, const std::string& anchor);
    void forgetSeat(const std::string& seat);
    // A resend's copies come one after another: the first is turned away with its reason, the
    // copies right after it quietly (turned away with no reason), so one resend says one line.
    GateVerdict admit(std::string_view wire);
    std::uint64_t lastSequence(const std::string& seat) const;

private:
    struct SeatState {
        std::string anchor;
        std::string lastKey;  // the anchor until the seat's first event
        std::uint64_t lastSequence = 0;
        std::uint64_t lastStep = 0;
        std::uint64_t lastRepeat = 0;  // the repeat turned away last, while nothing new has come since
    };
    std::string game_;
    std::map<std::string, SeatState> seats_;
};

}  // namespace tarvoss::net
