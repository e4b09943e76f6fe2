// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lobby on a NATS server: the open games in a key-value bucket, the seats' anchors in a
// second one, one durable stream per game for its events, and a chat subject.
//
// Creating a game gives its host a ticket for the host's own part and one for each seat
// played at the host's screen; joining a free online seat gives its player that seat's
// ticket. A ticket's secret stays with its player: the server and the other players get only
// the anchor of the key chain it makes, enough to check the seat's events, not to forge one.
// The secret also lets the player leave the seat (or the host close the game).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/LobbyGame.h"
#include "net/NatsLink.h"

namespace tarvoss::net {

struct SeatTicket {
    std::string game;
    int seat = -1;  // 0..3, or kHostSeat for the host's own part
    std::string secret;
};
constexpr int kHostSeat = -1;

std::string gameStreamName(const LobbyGame& game);
std::string gameEventSubject(const LobbyGame& game);
// The room of the game's own chat line (LobbyChat's room), apart from the lobby's.
std::string gameChatRoom(const LobbyGame& game);

class Lobby {
public:
    explicit Lobby(NatsLink& link) : link_(link) {}
    bool open(std::string* error);

    std::vector<LobbyGame> games();  // by name
    std::optional<LobbyGame> game(const std::string& name);  // nothing when missing, damaged or unanswered
    // Whether the game is in the lobby at all, telling "not there" from "no answer".
    KvRead gameKept(const std::string& name);

    // The host's ticket first, then one per 'H' seat.
    std::vector<SeatTicket> create(const LobbyGame& game, std::string* error);
    std::optional<SeatTicket> join(const std::string& game, int seat, const std::string& player, std::string* error);
    bool leave(const SeatTicket& ticket, std::string* error);
    // Takes the game out of the lobby, with its secrets and its stream.
    bool close(const SeatTicket& hostTicket, std::string* error);

    // Whether the ticket's secret makes the anchor the server keeps for its seat (a player coming back).
    bool holds(const SeatTicket& ticket);
    // The anchor of every held seat, for the receivers' checks.
    std::map<int, std::string> seatAnchors(const std::string& game);
    // The anchor of the host's own part: what the battle's opening is sealed with.
    std::optional<std::string> hostAnchor(const std::string& game);

private:
    // Reads the game, changes it, writes it back unless someone wrote in between (then again).
    bool changeGame(const std::string& name, std::string* error, const std::function<bool(LobbyGame&)>& change);

    NatsLink& link_;
};

// A lobby that holds on to its link, for jobs that may outlive whoever opened it.
std::shared_ptr<Lobby> lobbyKeeping(std::shared_ptr<NatsLink> link);

// A fresh secret: 32 random bytes as hex.
std::string newSecret();

}  // namespace tarvoss::net
