// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/GameStream.h"

#include <algorithm>

#include "net/Lobby.h"

namespace tarvoss::net {

GameStream::GameStream(NatsLink& link, const LobbyGame& game)
    : link_(link), game_(game.name), stream_(gameStreamName(game)), subject_(gameEventSubject(game)), gate_(game.name) {}

bool GameStream::open(std::string* error) {
    if (!link_.openStream(stream_, subject_, error)) return false;
    incoming_ = link_.readStream(subject_, error);
    return incoming_ != nullptr;
}

std::string GameStream::publish(const std::string& seat, const SeatKeyChain& chain, std::uint64_t step,
                                const std::string& content) {
    // A client that came back goes on from the last number the stream holds for the seat.
    std::uint64_t sequence = std::max(published_[seat], gate_.lastSequence(seat)) + 1;
    std::string key = chain.key(sequence);
    if (key.empty()) return "the seat has sent all the events one game allows";
    EventEnvelope e{game_, seat, step, sequence, content, "", ""};
    std::string wire = sealEnvelope(e, key);
    if (!parseEnvelope(wire).envelope) return "the event is too large or not one line";
    std::string error;
    if (!link_.publishDurable(subject_, wire, &error)) return error;
    published_[seat] = sequence;
    return "";
}

namespace {
constexpr auto kRelearnEvery = std::chrono::seconds(1);
constexpr std::size_t kHeldAtMost = 64;  // beyond it the oldest is turned away: a flood of forgeries
}  // namespace

// Learns the seats again when it may, and judges the held events once more, in their order.
std::optional<GateVerdict> GameStream::judgeHeld() {
    const auto now = std::chrono::steady_clock::now();
    if (!held_.empty() && now - lastRelearn_ >= kRelearnEvery) {
        lastRelearn_ = now;
        relearn_();
        for (const std::string& wire : held_) judged_.push_back(gate_.admit(wire));
        held_.clear();
    }
    if (judged_.empty()) return std::nullopt;
    GateVerdict v = std::move(judged_.front());
    judged_.pop_front();
    return v;
}

std::optional<GateVerdict> GameStream::next(int timeoutMs) {
    if (!incoming_) return std::nullopt;
    if (auto v = judgeHeld()) return v;
    if (!held_.empty()) timeoutMs = std::min(timeoutMs, 50);  // come back soon to judge them
    auto wire = incoming_->next(timeoutMs);
    if (!wire) return judgeHeld();
    GateVerdict verdict = gate_.admit(*wire);
    if (!verdict.unknownSeat || !relearn_) return verdict;
    held_.push_back(std::move(*wire));
    if (held_.size() > kHeldAtMost) {
        held_.pop_front();
        return GateVerdict{false, {}, "online: an event for an unknown seat turned away: too many held", true};
    }
    if (auto v = judgeHeld()) return v;
    return GateVerdict{false, {}, "", true};  // held: nothing to say yet
}

}  // namespace tarvoss::net
