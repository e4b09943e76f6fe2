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
    // Sends the event without waiting for the server to keep it: "" when it went (or waits,
    // in order, behind earlier events being sent again), otherwise why not, and then it is not
    // kept here. Until the server has said it kept an event, it and every event sent after it
    // are kept here and sent again, in their order, should the server not keep it: receivers
    // refuse an event that skips one, so a lost one is never jumped, and turn away as repeats
    // the copies they already have.
    std::string publish(const std::string& seat, const SeatKeyChain& chain, std::uint64_t step,
                        const std::string& content);
    // The next event from the stream, admitted or turned away; nothing when none came in time.
    // A failure to keep this client's own events comes the same way, turned away with its line.
    std::optional<GateVerdict> next(int timeoutMs);
    // Sent events the server has not yet said it kept (or that wait to be sent again).
    std::size_t unsettled() const { return sent_.size(); }
    // Waits until the server has kept every event sent (sending again what it must); false when
    // some are still unsettled after the time.
    bool waitUntilKept(int timeoutMs);
    // Asked to learn the seats again when an event comes for a seat the gate does not know: a
    // player who has just taken a seat may be heard before this screen read its anchor. At most
    // once a second and one learning at a time, so a stream of forged seats costs little. The
    // learning may go on off the frame: seatsLearned() says it is done (inside relearn, when it
    // learns at once), and the events held meanwhile (never dropped) are judged again then.
    void relearnSeatsWith(std::function<void()> relearn) { relearn_ = std::move(relearn); }
    void seatsLearned();

private:
    NatsLink& link_;
    std::string game_;
    std::string stream_, subject_;
    EventGate gate_;
    std::unique_ptr<Subscription> incoming_;
    std::map<std::string, std::uint64_t> published_;  // the last sequence number sent per seat
    std::optional<GateVerdict> judgeHeld();

    // An event sent, from the oldest the server has not yet said it kept, in the order sent.
    struct Sent {
        std::string seat;
        std::uint64_t sequence = 0;
        std::string wire;
        bool kept = false;
        bool toSend = false;  // waits to be sent (again)
        int unanswered = 0;   // sends not yet answered,
        int stale = 0;        // of which this many were made before the last failure
    };
    std::deque<Sent> sent_;
    std::chrono::steady_clock::time_point resendAt_{};
    bool troubled_ = false;          // a failure was said and nothing has been kept since
    std::deque<std::string> troubles_;
    void settle();
    void takeAnswer(const PublishAnswer& a);
    void sendWaiting();

    std::function<void()> relearn_;
    std::chrono::steady_clock::time_point lastRelearn_{};
    bool learning_ = false;  // a learning asked for has not said it is done
    bool learned_ = false;   // it has, and the events held are to be judged again
    struct Held {
        std::string wire;
        std::int64_t keptAtMs = 0;
        std::string seat;  // as the event names it, unchecked
    };
    std::deque<Held> held_;             // events for unknown seats, waiting for the next learning
    std::deque<GateVerdict> judged_;    // held events judged again, handed out one a call
};

}  // namespace tarvoss::net
