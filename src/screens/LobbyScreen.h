// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lobby, opened by the main menu's ONLINE: the player's name, the server (a private one
// started here, or one at a typed nats://HOST:PORT), the open games listed from the server and
// refreshed, creating a game from the skirmish setup's choices, joining a free seat, leaving,
// and the lobby's chat. Everything that waits on the network runs off the frame; the screen
// shows what came back when it comes. Once the game this player is in has every seat taken,
// its battle begins over the game's stream.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/model/Team.h"
#include "net/Lobby.h"
#include "net/NatsLink.h"
#include "net/PrivateServer.h"
#include "online/BackgroundJobs.h"
#include "online/ChatChannel.h"
#include "online/OnlineBattle.h"

namespace tarvoss {

struct Game;

// What the skirmish setup chose for a game created here, kept until its battle opens.
struct OnlineChoices {
    std::array<std::string, 4> players, computers;  // players: "Human", "Online", "Computer", "None"
    std::array<Team, 4> teams{};
    int fog = 1, difficulty = 1, map = 1;
    int turnLimitSeconds = 0;  // 0: none
    std::string seats() const;  // one letter a colour: H, O, C or N
};

struct LobbySession {
    std::string player;
    std::string server;  // the address connected to, never with credentials
    std::unique_ptr<net::PrivateServer> ownServer;
    // Shared with the jobs that use them; the lobby holds on to its link.
    std::shared_ptr<net::NatsLink> link;
    std::shared_ptr<net::Lobby> lobby;
    std::unique_ptr<online::ChatChannel> chat;
    std::vector<net::LobbyGame> games;  // as last listed, by name
    std::size_t firstRow = 0;           // the list shows its rows from this game on, kept within it
    bool connecting = false, listing = false;
    double lastListMs = -1e12;  // wall clock
    std::string game;                       // the game this player created or joined
    std::vector<net::SeatTicket> tickets;  // the seats held in it
    bool hosting = false;
    OnlineChoices choices;  // the host's
    int turnLimitMinutes = 0;  // chosen on the lobby screen for the next game created: 0, 1, 2 or 5
    std::unique_ptr<online::OnlineBattle> battle;
    std::string message;  // the status line
    bool messageIsError = false;
    std::uint64_t watcher = 0;
    // Last: goes first. A job still running then (a connection, a server starting) is left to
    // finish on its own, so that leaving never waits for it: every job owns what it uses.
    online::BackgroundJobs jobs{online::BackgroundJobs::AtEnd::LeaveJobBehind};
};

void lobbyScreen(Game& g);
// The session of the lobby screen or of the battle it began; null when there is none.
LobbySession* lobbySession(Game& g);
// Ends it: the connection and a private server go. The seats of a battle under way stay held (a
// player can come back); a game whose battle has not begun is left, or closed by its host, and
// so is a battle that is over by its host.
void endLobbySession(Game& g);

// The screen's actions, as its buttons and fields call them.
bool lobbySetName(Game& g, const std::string& name);  // false (and the reason shown) for a bad name
void lobbyHostServer(Game& g);                       // a private server here, then connect to it
void lobbyConnect(Game& g, const std::string& url);  // with the command line's credentials, if any
void lobbyRefresh(Game& g);
void lobbyCreate(Game& g, const std::string& game, const OnlineChoices& choices);
void lobbyJoin(Game& g, const std::string& game, int seat);
void lobbyLeave(Game& g);  // gives the seat up; the host closes the game
void lobbyBack(Game& g);   // to the main menu, ending the session

// The screen's rows of games, as shown: "duel  map 10 The Battlefield  host alice  1 free".
std::vector<std::string> lobbyRows(Game& g);
// Moves the list by whole rows, later games for rows > 0, within the games listed (as the
// wheel, a drag on the list and the Up and Down keys do).
void lobbyScroll(Game& g, int rows);

}  // namespace tarvoss
