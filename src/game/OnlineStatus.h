// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the driver's dump tells of online play: filled in by the command line's online start,
// empty (and left out of the dump) in local play. Plain values only: the network layer stays
// below the game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvoss {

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
    // Steps the player in turn on another screen has said they are past, which this screen has
    // not played yet: it plays them at once instead of staying that far behind.
    std::int64_t stepsInHand = 0;
};

}  // namespace tarvoss
