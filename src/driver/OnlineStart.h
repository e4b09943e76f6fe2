// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Online play from the command line: the player name, the server (a private one when the
// player hosts), and the lobby actions --create, --join, --leave and --list-games.
#include <memory>
#include <vector>

#include "driver/CommandLine.h"
#include "net/Lobby.h"
#include "net/NatsLink.h"
#include "net/PrivateServer.h"
#include "online/ChatChannel.h"
#include "online/OnlineBattle.h"

namespace tarvoss {

struct Game;

// What stays up while the game runs; the private server stops when this goes, and the
// dump's online state with it.
struct OnlineSession {
    ~OnlineSession();
    Game* game = nullptr;
    std::unique_ptr<net::PrivateServer> server;
    std::shared_ptr<net::NatsLink> link;
    std::shared_ptr<net::Lobby> lobby;  // holding the link, for the battle's jobs left behind
    std::vector<net::SeatTicket> tickets;  // the seats this player holds
    std::unique_ptr<online::OnlineBattle> battle;  // the game created or joined, played over its stream
    std::unique_ptr<online::ChatChannel> chat;     // the battle's chat
};

constexpr int kGoOn = -1;
// kGoOn when the game should go on, otherwise the exit status (after a message).
int startOnline(Game& g, const Options& o, OnlineSession& session);

}  // namespace tarvoss
