// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open game as the lobby lists it: its name, map, who hosts it and its four seats.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarvoss::net {

constexpr int kSeats = 4;  // in colour order: Red, Blue, Yellow, Green
constexpr std::size_t kMaxPlayerNameBytes = 24;
// The longest time a player may take over a turn when the game sets a limit: five minutes.
constexpr int kMaxTurnLimitSeconds = 300;

// Seat kinds: 'H' a human at the host's screen, 'O' a human online, 'C' the computer, 'N' nobody.
struct LobbyGame {
    std::string name;
    int map = 1;
    std::string host;                     // the host's player name
    std::string seats = "HONN";           // one kind per seat
    std::array<std::string, kSeats> players;  // who holds each seat; empty when free or unplayed
    // Names this game's stream apart from any other game's of the same name, before or after it.
    std::string streamId;
    // How long a player may take over a turn before it ends for them; 0: as long as they like.
    int turnLimitSeconds = 0;

    bool seatFree(int seat) const { return seats[seat] == 'O' && players[seat].empty(); }
    int freeSeats() const;
};

// Player names: 1 to 24 letters, digits, spaces, '-', '_' or '.', not starting with a space.
bool validPlayerName(std::string_view name);
// Stream ids: 1 to 16 hex digits.
constexpr std::size_t kMaxStreamIdBytes = 16;
bool validStreamId(std::string_view id);
// Seat kinds: four of H, O, C and N, with at least one seat played.
bool validSeatKinds(std::string_view seats);

// The bucket's text for a game, and back; nothing when the text is damaged.
std::string encodeLobbyGame(const LobbyGame& game);
std::optional<LobbyGame> decodeLobbyGame(const std::string& name, const std::string& text);

}  // namespace tarvoss::net
