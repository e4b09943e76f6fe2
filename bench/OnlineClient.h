// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One client of an online battle for the benchmarks: a headless game of its own, its own
// connection and lobby, the tickets of the seats it holds and the battle once started. A host
// makes a game of Red and one online seat (HONN) that a guest joins as Blue, and each starts
// its battle as the command line's --create and --join would.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "driver/BattleStart.h"
#include "net/Lobby.h"
#include "online/OnlineBattle.h"

namespace bench_support {

struct OnlineClient {
    std::unique_ptr<BenchGame> game;
    std::shared_ptr<tarvoss::net::NatsLink> link;
    std::shared_ptr<tarvoss::net::Lobby> lobby;  // holding the link
    std::vector<tarvoss::net::SeatTicket> tickets;
    std::unique_ptr<tarvoss::online::OnlineBattle> battle;

    tarvoss::Game& g() const { return *game->g; }
};

// Opens the lobby over a link already made (a benchmark may wrap the connection to time it).
inline bool openLobby(OnlineClient& c, std::shared_ptr<tarvoss::net::NatsLink> link, std::uint64_t seed,
                      std::string* error) {
    c.game = std::make_unique<BenchGame>(seed);
    c.link = std::move(link);
    c.lobby = tarvoss::net::lobbyKeeping(c.link);
    return c.lobby->open(error);
}

inline bool connectClient(OnlineClient& c, const std::string& url, std::uint64_t seed, std::string* error) {
    std::shared_ptr<tarvoss::net::NatsLink> link = tarvoss::net::NatsLink::connect({url, "", "", ""}, error);
    return link && openLobby(c, std::move(link), seed, error);
}

// The host makes the game (Red at its screen, Blue online) and the guest takes Blue's seat.
inline bool hostAndJoin(OnlineClient& host, OnlineClient& guest, const std::string& name, int map,
                        std::string* error) {
    tarvoss::net::LobbyGame game;
    game.name = name;
    game.map = map;
    game.host = "host-" + name;
    game.seats = "HONN";
    host.tickets = host.lobby->create(game, error);
    if (host.tickets.empty()) return false;
    auto ticket = guest.lobby->join(name, 1, "guest-" + name, error);
    if (!ticket) return false;
    guest.tickets = {*ticket};
    return true;
}

// Starts the client's battle with its tickets; `setup` brings any waits and watchers wanted.
inline bool startOnlineBattle(OnlineClient& c, const std::string& name, int map, tarvoss::online::OnlineBattleSetup setup,
                              std::string* error) {
    setup.link = c.link.get();
    setup.lobby = c.lobby;
    setup.game = name;
    setup.tickets = c.tickets;
    tarvoss::BattleRequest request;
    request.skirmish = map;
    request.players = "HHNN";
    tarvoss::Game& g = c.g();
    setup.openBattle = [&g, request](std::string* e) { return tarvoss::startBattle(g, request, e); };
    c.battle = std::make_unique<tarvoss::online::OnlineBattle>(g, std::move(setup));
    return c.battle->start(error);
}

}  // namespace bench_support
