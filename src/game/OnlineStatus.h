// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the driver's dump tells of online play: filled in by the command line's online start,
// empty (and left out of the dump) in local play. Plain values only: the network layer stays
// below the game.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarvoss {

// The chat of the room this screen is in (the lobby's, or the battle's): its last lines as
// this screen got them, and the way to say something there.
struct ChatBoard {
    struct Line {
        std::string player;  // empty for a line from the game itself
        std::string text;
        std::uint64_t number = 0;  // 1 for the first line posted, and on
    };
    static constexpr std::size_t kKept = 8;
    std::deque<Line> lines;  // the last kKept, oldest first
    std::uint64_t posted = 0;
    std::string room;  // "lobby", or the game's name in a battle; empty: no chat here
    // Sends a line as this screen's player: "" when it went out, otherwise why not.
    std::function<std::string(const std::string&)> send;

    void post(std::string player, std::string text) {
        lines.push_back({std::move(player), std::move(text), ++posted});
        if (lines.size() > kKept) lines.pop_front();
    }
};

// The command line's way onto a server (--server, --user, --password or its variable,
// --creds), for the lobby screen: never shown, dumped or saved.
struct ServerLogin {
    std::string url, user, password, credsFile;
};

struct OnlineStatus {
    bool active = false;
    std::string server;                  // nats://HOST:PORT, never with credentials
    std::string player;
    std::string game;                    // the game joined or created, if any
    std::vector<std::string> seats;      // the colours this player holds in it
    std::function<bool()> connected;     // asks the connection as it is now
    std::string lastHashCheck = "none";  // the last hand-over's hashes compared
    // A battle rides the game's stream: every screen has its own players, so no hand-over cover.
    bool inBattle = false;
    // The battle on the stream: "waiting" for its players, "catching up", "playing", "stopped"
    // (the hashes differ, or a player went silent) or "over".
    std::string battle = "none";
    ChatBoard chat;
    // Steps the player in turn on another screen has said they are past, which this screen has
    // not played yet, and the one after them when its input waits there: it plays them at once
    // instead of staying that far behind.
    std::int64_t stepsInHand = 0;
};

}  // namespace tarvoss
