// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/LobbyGame.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "net/EventEnvelope.h"

namespace tarvoss::net {

namespace {

// A lobby listing is written as key=value lines and read back under strict checks. Writing checks
// nothing, so the caller must hand over valid fields; reading puts each known value through its
// own check and gives up the whole listing at the first bad one. The game's name isn't in the
// text: it comes in separately and is checked first. The validators are shared with callers
// outside the listing, such as the chat.
constexpr int kMaxMap = 99;

bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_' || c == '.';
}

// The whole text must be the number: "12" passes, while "12x", "+12", an empty text and one too
// big for an int are refused.
std::optional<int> numberIn(const std::string& text, int lo, int hi) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
    return value;
}

}  // namespace

bool validStreamId(std::string_view id) {
    if (id.empty() || id.size() > kMaxStreamIdBytes) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Only 'O' seats without a player count: "HOON" with seat 1 taken and seat 2 empty gives 1.
int LobbyGame::freeSeats() const {
    int n = 0;
    for (int s = 0; s < kSeats; ++s) n += seatFree(s);
    return n;
}

bool validPlayerName(std::string_view name) {
    if (name.empty() || name.size() > kMaxPlayerNameBytes || name.front() == ' ') return false;
    for (char c : name)
        if (!nameChar(c)) return false;
    return true;
}

// Letters must be capitals, and the length is settled first because seats are later looked up by
// index.
bool validSeatKinds(std::string_view seats) {
    if (seats.size() != kSeats || seats == "NNNN") return false;
    for (char c : seats)
        if (std::string_view("HOCN").find(c) == std::string_view::npos) return false;
    return true;
}

std::string encodeLobbyGame(const LobbyGame& g) {
    std::string text = "map=" + std::to_string(g.map) + "\nhost=" + g.host + "\nseats=" + g.seats +
                       "\nstream=" + g.streamId + "\n";
    // Only a game with a limit says so: a listing without one reads as before.
    if (g.turnLimitSeconds > 0) text += "turnlimit=" + std::to_string(g.turnLimitSeconds) + "\n";
    for (int s = 0; s < kSeats; ++s) text += "seat" + std::to_string(s) + "=" + g.players[s] + "\n";
    return text;
}

std::optional<LobbyGame> decodeLobbyGame(const std::string& name, const std::string& text) {
    if (!validGameName(name)) return std::nullopt;
    LobbyGame g;
    g.name = name;
    bool haveMap = false, haveHost = false, haveSeats = false, haveStream = false;
    std::istringstream in(text);
    // Lines may come in any order, and a repeated key keeps its last value. An empty line has no
    // '=' and so spoils the listing, but the closing line feed makes no extra line.
    for (std::string line; std::getline(in, line);) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) return std::nullopt;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "map") {
            auto m = numberIn(value, 1, kMaxMap);
            if (!m) return std::nullopt;
            g.map = *m;
            haveMap = true;
        } else if (key == "host") {
            if (!validPlayerName(value)) return std::nullopt;
            g.host = value;
            haveHost = true;
        } else if (key == "seats") {
            if (!validSeatKinds(value)) return std::nullopt;
            g.seats = value;
            haveSeats = true;
        } else if (key == "turnlimit") {
            auto limit = numberIn(value, 0, kMaxTurnLimitSeconds);
            if (!limit) return std::nullopt;
            g.turnLimitSeconds = *limit;
        } else if (key == "stream") {
            if (!validStreamId(value)) return std::nullopt;
            g.streamId = value;
            haveStream = true;
        } else if (key.size() == 5 && key.rfind("seat", 0) == 0 && key[4] >= '0' && key[4] < '0' + kSeats) {
            // An empty value is allowed here, unlike for the host, because that is how a free or
            // unplayed seat is written.
            if (!value.empty() && !validPlayerName(value)) return std::nullopt;
            // The digit is the index: "seat2" gives '2' - '0' = 2, already held below kSeats by
            // the test above.
            g.players[key[4] - '0'] = value;
        }  // other keys belong to later versions of the game and are passed over
    }
    // The struct has defaults for map and seats, so without these flags a cut-off text would pass
    // as a real game on map 1. A missing turn limit stays 0 and a missing seat line leaves the
    // seat without a player.
    if (!haveMap || !haveHost || !haveSeats || !haveStream) return std::nullopt;
    return g;
}

}  // namespace tarvoss::net
