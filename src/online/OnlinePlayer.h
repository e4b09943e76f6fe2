// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What stays on this machine of a player's online play: the player's name, and the secrets of
// the seats the player holds, which let them come back to a game.
#include <string>
#include <vector>

#include "net/Lobby.h"

namespace tarvoss {
struct Game;
}

namespace tarvoss::online {

// The name kept from before, or "" when there is none (or it is damaged).
std::string keptPlayerName(Game& g);
void keepPlayerName(Game& g, const std::string& name);

// A seat's secret is kept in the data folder, readable only by the player, one file per game
// holding "SEAT SECRET" lines (the seat a colour, or "host").
std::vector<net::SeatTicket> keptTickets(Game& g, const std::string& game);
void keepTickets(Game& g, const std::string& game, const std::vector<net::SeatTicket>& tickets);
void forgetTickets(Game& g, const std::string& game);

// "Red" .. "Green" for seats 0 .. 3, "host" for the host's own part; and back (-1: no seat).
std::string seatLabel(int seat);
int seatOfColour(const std::string& colour);

}  // namespace tarvoss::online
