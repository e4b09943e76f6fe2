// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One input event of a seat as it crosses the network: which game, which seat, the game step
// it belongs to, the seat's own running number, the event itself (a driver command line), the
// key of this event from the seat's key chain, and an HMAC-SHA256 code over game, seat, step,
// number and event made with that key.
//
// On the wire it is one line of printable text:
//   tarvoss-event GAME SEAT STEP SEQUENCE KEY CODE CONTENT...
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvoss::net {

struct EventEnvelope {
    std::string game;
    std::string seat;
    std::uint64_t step = 0;
    std::uint64_t sequence = 0;  // 1 for a seat's first event, then one more each time
    std::string content;
    std::string key;   // 64 lower-case hex digits
    std::string code;  // 64 lower-case hex digits
};

// Sane sizes: anything larger is refused before it is looked at.
constexpr std::size_t kMaxEnvelopeBytes = 1024;
constexpr std::size_t kMaxContentBytes = 512;
constexpr std::size_t kMaxGameNameBytes = 32;
constexpr std::size_t kMaxSeatNameBytes = 8;
constexpr std::uint64_t kMaxStep = 1'000'000'000'000ULL;

// Game names: 1 to 32 letters, digits, '-' or '_' (they become parts of stream names).
bool validGameName(std::string_view name);

// The code the envelope's key gives it (its own code field is not part of it).
std::string authenticationCode(const EventEnvelope& e);
// Seals the event with the key: fills in the key and the code, and gives the line to publish.
std::string sealEnvelope(EventEnvelope e, const std::string& key);

struct ParsedEnvelope {
    std::optional<EventEnvelope> envelope;
    std::string error;  // why the text is no envelope
};
// Reads a line; checks its shape and sizes only, not its key or code.
ParsedEnvelope parseEnvelope(std::string_view text);

}  // namespace tarvoss::net
