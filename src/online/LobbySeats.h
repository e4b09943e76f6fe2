// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Taking and giving up seats in the lobby, for the command line and the lobby screen alike: the
// server's part, which may run off the frame, and then this machine's part on the game's
// thread, keeping or forgetting the seats' secrets and saying what happened on the console.
#include <string>
#include <vector>

#include "net/Lobby.h"

namespace tarvoss {
struct Game;
}

namespace tarvoss::online {

// A game's turn limit as the console says it: "2 min", "20 s".
std::string turnLimitText(int seconds);

// What giving up seats came to on the server.
struct SeatsGivenUp {
    std::string game;
    bool closed = false;  // the host's ticket closed the game, every seat of it with it
    int left = 0;         // seats given up one by one
    bool done = false;    // nothing of them is held any more
    bool unanswered = false;  // not done, and the server did not say whether the game is still there
    std::string error;    // why not, when not
};

// Any thread. The host's ticket closes the game; the seats' own tickets leave them one by one
// when there is no host's ticket or it could not close the game.
SeatsGivenUp giveUpSeats(net::Lobby& lobby, const std::string& game, const std::vector<net::SeatTicket>& tickets);

// What the player is told while seats may be held: "NAME still holds your seats: why", or "may
// still hold" when the server did not answer; "" once nothing is held.
std::string seatsHeldText(const SeatsGivenUp& result);

// The game's thread: "online: game NAME closed" or "online: left NAME" for each seat left; the
// secrets are forgotten once nothing is held or the game is gone.
void gaveUpSeats(Game& g, const SeatsGivenUp& result);
// The new game's secrets kept, and "online: game NAME open on map N (seats HONN)".
void createdGame(Game& g, const net::LobbyGame& game, const std::vector<net::SeatTicket>& tickets);
// The seat's secret kept beside the others held in that game, and "online: joined NAME as COLOUR".
void joinedGame(Game& g, const net::SeatTicket& ticket);

}  // namespace tarvoss::online
