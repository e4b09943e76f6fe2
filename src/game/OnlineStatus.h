// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the driver's dump tells of online play: filled in by the command line's online start,
// empty (and left out of the dump) in local play. Plain values only: the network layer stays
// below the game.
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
    std::string lastHashCheck = "none";  // the last hand-over's hashes compared, once battles ride the stream
};

}  // namespace tarvoss
