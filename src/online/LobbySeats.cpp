// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/LobbySeats.h"

#include <algorithm>

#include "game/Game.h"
#include "online/OnlinePlayer.h"

namespace tarvoss::online {

namespace {
// Carries the results of leaving, opening and joining lobby games over to the console and the kept
// seat tickets. giveUpSeats() talks to the lobby and records the outcome; gaveUpSeats() then
// applies it to the Game, and seatsHeldText() words what is still held. Tickets are forgotten only
// once done is set, since another try needs them.
const char* const kNoAnswer = "the server did not answer: your seats' secrets are kept for another try";
}

// 120 gives "2 min", 90 gives "90 s".
std::string turnLimitText(int seconds) {
    return seconds % 60 == 0 ? std::to_string(seconds / 60) + " min" : std::to_string(seconds) + " s";
}

SeatsGivenUp giveUpSeats(net::Lobby& lobby, const std::string& game, const std::vector<net::SeatTicket>& tickets) {
    SeatsGivenUp r;
    r.game = game;
    auto host = std::find_if(tickets.begin(), tickets.end(), [](const auto& t) { return t.seat == net::kHostSeat; });
    if (host != tickets.end()) r.closed = lobby.close(*host, &r.error);
    bool allLeft = true;
    // A closed game needs no leaving seat by seat. Otherwise each other seat is tried even after a
    // failure, and the first failed leave's message replaces the one from close.
    if (!r.closed)
        for (const auto& t : tickets) {
            if (t.seat == net::kHostSeat) continue;
            std::string error;
            if (lobby.leave(t, &error)) {
                ++r.left;
            } else if (allLeft) {
                allLeft = false;
                r.error = error;
            }
        }
    // With a host ticket only closing counts as done, even if all other seats left: the host's own
    // is still held.
    r.done = r.closed || (host == tickets.end() && allLeft);
    if (r.done) return r;
    switch (lobby.gameKept(game)) {
    case net::KvRead::Missing: r.done = true; break;  // gone already: nothing is held in it
    case net::KvRead::Failed:  // it may hold them still: the secrets stay
        r.unanswered = true;
        r.error = kNoAnswer;
        break;
    case net::KvRead::Found: break;
    }
    return r;
}

std::string seatsHeldText(const SeatsGivenUp& r) {
    if (r.done) return "";
    return r.game + (r.unanswered ? " may still hold your seats: " : " still holds your seats: ") + r.error;
}

void gaveUpSeats(Game& g, const SeatsGivenUp& r) {
    if (r.closed) g.print("online: game " + r.game + " closed");
    for (int i = 0; i < r.left; ++i) g.print("online: left " + r.game);
    if (r.done) forgetTickets(g, r.game);
}

void createdGame(Game& g, const net::LobbyGame& game, const std::vector<net::SeatTicket>& tickets) {
    keepTickets(g, game.name, tickets);
    g.print("online: game " + game.name + " open on map " + std::to_string(game.map) + " (seats " + game.seats + ")" +
            (game.turnLimitSeconds > 0 ? ", turns of " + turnLimitText(game.turnLimitSeconds) : ""));
}

void joinedGame(Game& g, const net::SeatTicket& ticket) {
    // The list is handed over whole, so seats taken earlier in the same game stay in it.
    auto kept = keptTickets(g, ticket.game);
    kept.push_back(ticket);
    keepTickets(g, ticket.game, kept);
    g.print("online: joined " + ticket.game + " as " + seatLabel(ticket.seat));
}

}  // namespace tarvoss::online
