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

std::optional<GateVerdict> GameStream::next(int timeoutMs) {
    if (!incoming_) return std::nullopt;
    auto wire = incoming_->next(timeoutMs);
    if (!wire) return std::nullopt;
    GateVerdict verdict = gate_.admit(*wire);
    const auto now = std::chrono::steady_clock::now();
    if (verdict.unknownSeat && relearn_ && now - lastRelearn_ >= std::chrono::seconds(1)) {
        lastRelearn_ = now;
        relearn_();
        verdict = gate_.admit(*wire);
    }
    return verdict;
}

}  // namespace tarvoss::net
