// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/EventGate.h"

#include "net/SeatKeyChain.h"
#include "net/Sha256.h"

namespace tarvoss::net {

namespace {

// Judges each received line against what is remembered of its seat: the last accepted key, number
// and step. trustSeat has to come before a seat's first event, since admit refuses a seat without
// a record. Only an accepted event moves the key, number and step on, so a refused line cannot
// disturb the events that follow it.
GateVerdict turnedAway(const std::string& seat, const std::string& why) {
    return {false, {}, "online: event" + (seat.empty() ? "" : " for " + seat) + " turned away: " + why};
}

}  // namespace

void EventGate::trustSeat(const std::string& seat, const std::string& anchor) {
    auto& s = seats_[seat];
    // The same anchor given again keeps the seat's progress, so seats can be learnt repeatedly; a
    // different anchor starts the seat afresh from number 0.
    if (s.anchor != anchor) s = {anchor, anchor, 0, 0};
}

void EventGate::forgetSeat(const std::string& seat) { seats_.erase(seat); }

std::uint64_t EventGate::lastSequence(const std::string& seat) const {
    auto it = seats_.find(seat);
    return it == seats_.end() ? 0 : it->second.lastSequence;
}

GateVerdict EventGate::admit(std::string_view wire) {
    ParsedEnvelope parsed = parseEnvelope(wire);
    if (!parsed.envelope) return turnedAway("", parsed.error);
    const EventEnvelope& e = *parsed.envelope;
    if (e.game != game_) return turnedAway(e.seat, "it belongs to another game");
    auto seat = seats_.find(e.seat);
    if (seat == seats_.end()) {
        GateVerdict v = turnedAway(e.seat, "nobody holds that seat");
        v.unknownSeat = true;
        return v;
    }
    SeatState& s = seat->second;
    if (e.sequence <= s.lastSequence) {
        // If event 7 was the last accepted and 5, 6, 7 come again, 5 is turned away with a reason,
        // and 6 and 7 quietly.
        const bool sameResend = s.lastRepeat != 0 && e.sequence == s.lastRepeat + 1;
        s.lastRepeat = e.sequence;
        if (sameResend) return {false, {}, ""};
        return turnedAway(e.seat, "a repeat of event " + std::to_string(e.sequence));
    }
    if (e.sequence != s.lastSequence + 1)
        return turnedAway(e.seat, "out of order (event " + std::to_string(e.sequence) + " after " +
                                      std::to_string(s.lastSequence) + ")");
    // The key travels in the line itself, so a matching code counts only when that key also
    // follows from the last accepted one.
    if (!keyFollows(e.key, s.lastKey) || !sameInConstantTime(e.code, authenticationCode(e)))
        return turnedAway(e.seat, "wrong code");
    if (e.step < s.lastStep) return turnedAway(e.seat, "its step goes back");
    s.lastKey = e.key;
    s.lastSequence = e.sequence;
    s.lastStep = e.step;
    s.lastRepeat = 0;
    return {true, e, ""};
}

}  // namespace tarvoss::net
