// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/GameStream.h"

#include <algorithm>
#include <thread>

#include "net/Lobby.h"

namespace tarvoss::net {

GameStream::GameStream(NatsLink& link, const LobbyGame& game)
    : link_(link), game_(game.name), stream_(gameStreamName(game)), subject_(gameEventSubject(game)), gate_(game.name) {}

bool GameStream::open(std::string* error) {
    if (!link_.openStream(stream_, subject_, error)) return false;
    incoming_ = link_.readStream(subject_, error);
    return incoming_ != nullptr;
}

namespace {
constexpr auto kResendAfter = std::chrono::milliseconds(100);  // a new leader is chosen in moments
}  // namespace

std::string GameStream::publish(const std::string& seat, const SeatKeyChain& chain, std::uint64_t step,
                                const std::string& content) {
    settle();
    // A client that came back goes on from the last number the stream holds for the seat.
    std::uint64_t sequence = std::max(published_[seat], gate_.lastSequence(seat)) + 1;
    std::string key = chain.key(sequence);
    if (key.empty()) return "the seat has sent all the events one game allows";
    EventEnvelope e{game_, seat, step, sequence, content, "", ""};
    std::string wire = sealEnvelope(e, key);
    if (!parseEnvelope(wire).envelope) return "the event is too large or not one line";
    Sent sent{seat, sequence, std::move(wire), false, false, 1, 0};
    const bool behind = !sent_.empty() && sent_.back().toSend;
    std::string error;
    if (behind) {
        sent.toSend = true;
        sent.unanswered = 0;
    } else if (!link_.publishDurableLater(subject_, sent.wire, &error)) {
        return error;
    }
    sent_.push_back(std::move(sent));
    published_[seat] = sequence;
    return "";
}

// Takes the server's answers to what was sent, then sends what must go (again).
void GameStream::settle() {
    for (const PublishAnswer& a : link_.takeAnswers(subject_)) takeAnswer(a);
    while (!sent_.empty() && sent_.front().kept) sent_.pop_front();
    sendWaiting();
}

bool GameStream::waitUntilKept(int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (settle(); !sent_.empty() && std::chrono::steady_clock::now() < until; settle())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return sent_.empty();
}

void GameStream::takeAnswer(const PublishAnswer& a) {
    auto it = std::find_if(sent_.begin(), sent_.end(), [&](const Sent& s) { return s.unanswered > 0 && s.wire == a.data; });
    if (it == sent_.end()) return;  // a late answer to an event settled since
    --it->unanswered;
    if (it->stale > 0) {  // to a send made before a failure: the sends after it count
        --it->stale;
        return;
    }
    if (a.error.empty()) {
        it->kept = true;
        troubled_ = false;
        return;
    }
    if (!troubled_)
        troubles_.push_back("online: " + a.error + "; sending " + it->seat + "'s events again from event " +
                            std::to_string(it->sequence));
    troubled_ = true;
    for (; it != sent_.end(); ++it) {
        it->stale = it->unanswered;
        it->kept = false;
        it->toSend = true;
    }
    resendAt_ = std::chrono::steady_clock::now() + kResendAfter;
}

void GameStream::sendWaiting() {
    if (std::chrono::steady_clock::now() < resendAt_) return;
    auto first = std::find_if(sent_.begin(), sent_.end(), [](const Sent& s) { return s.toSend; });
    for (auto it = first; it != sent_.end(); ++it) {
        std::string error;
        if (!link_.publishDurableLater(subject_, it->wire, &error)) {
            resendAt_ = std::chrono::steady_clock::now() + kResendAfter;
            return;
        }
        it->toSend = false;
        ++it->unanswered;
    }
}

namespace {
constexpr auto kRelearnEvery = std::chrono::seconds(1);
// Beyond it the oldest is turned away: a flood of forgeries. Room too for a few seconds of a
// player's input queued behind its seat's first held event while the seats are learnt off the frame.
constexpr std::size_t kHeldAtMost = 1024;
}  // namespace

// Learns the seats again when it may, and judges the held events once more, in their order.
void GameStream::seatsLearned() {
    learning_ = false;
    learned_ = true;
}

std::optional<GateVerdict> GameStream::judgeHeld() {
    const auto now = std::chrono::steady_clock::now();
    if (!held_.empty() && !learning_ && now - lastRelearn_ >= kRelearnEvery) {
        lastRelearn_ = now;
        learning_ = true;
        relearn_();
    }
    if (learned_) {
        learned_ = false;
        for (const Held& h : held_) {
            judged_.push_back(gate_.admit(h.wire));
            judged_.back().keptAtMs = h.keptAtMs;
        }
        held_.clear();
    }
    if (judged_.empty()) return std::nullopt;
    GateVerdict v = std::move(judged_.front());
    judged_.pop_front();
    return v;
}

std::optional<GateVerdict> GameStream::next(int timeoutMs) {
    if (!incoming_) return std::nullopt;
    settle();
    if (!troubles_.empty()) {
        GateVerdict said{false, {}, std::move(troubles_.front()), false};
        troubles_.pop_front();
        return said;
    }
    if (auto v = judgeHeld()) return v;
    if (!held_.empty()) timeoutMs = std::min(timeoutMs, 50);  // come back soon to judge them
    auto wire = incoming_->next(timeoutMs);
    if (!wire) return judgeHeld();
    const std::int64_t keptAtMs = incoming_->keptAtMs();
    const ParsedEnvelope parsed = parseEnvelope(*wire);
    std::string seat = parsed.envelope ? parsed.envelope->seat : "";
    // Nothing passes an event of its own seat that is held, or a seat learnt in the meantime
    // would see its later events before its earlier ones and turn them all away as out of order.
    const bool behindItsSeat = !seat.empty() && std::any_of(held_.begin(), held_.end(), [&](const Held& h) {
        return h.seat == seat;
    });
    if (!behindItsSeat) {
        GateVerdict verdict = gate_.admit(*wire);
        verdict.keptAtMs = keptAtMs;
        if (!verdict.unknownSeat || !relearn_) return verdict;
    }
    held_.push_back({std::move(*wire), keptAtMs, std::move(seat)});
    if (held_.size() > kHeldAtMost) {
        held_.pop_front();
        return GateVerdict{false, {}, "online: an event for an unknown seat turned away: too many held", true};
    }
    if (auto v = judgeHeld()) return v;
    return GateVerdict{false, {}, "", true};  // held: nothing to say yet
}

}  // namespace tarvoss::net
