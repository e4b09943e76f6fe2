// SPDX-License-Identifier: GPL-3.0-or-later
// An online battle's catch-up: two clients play 30 rounds of map 10 through a real private
// nats-server (each turn a drag of the battlefield and the end of the turn), then a third
// client takes Blue's seat back with its ticket, as a player whose machine was killed would,
// and replays the stream. The time is from opening the stream to playing live again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "BenchGame.h"
#include "driver/BattleStart.h"
#include "driver/ScriptDriver.h"
#include "net/Lobby.h"
#include "net/PrivateServer.h"
#include "online/OnlineBattle.h"

using namespace tarvoss;

namespace {

constexpr int kRounds = 30;

struct Client {
    std::unique_ptr<bench_support::BenchGame> game = std::make_unique<bench_support::BenchGame>(5);
    std::shared_ptr<net::NatsLink> link;
    std::shared_ptr<net::Lobby> lobby;  // holding the link
    std::unique_ptr<online::OnlineBattle> battle;
};

bool connectClient(Client& c, const std::string& url, std::string* error) {
    c.link = net::NatsLink::connect({url, "", "", ""}, error);
    if (!c.link) return false;
    c.lobby = net::lobbyKeeping(c.link);
    return c.lobby->open(error);
}

bool startBattle(Client& c, const std::vector<net::SeatTicket>& tickets, std::string* error) {
    online::OnlineBattleSetup s;
    s.link = c.link.get();
    s.lobby = c.lobby;
    s.game = "bench";
    s.tickets = tickets;
    BattleRequest request;
    request.skirmish = 10;
    request.players = "HHNN";
    Game& g = *c.game->g;
    s.openBattle = [&g, request](std::string* e) { return tarvoss::startBattle(g, request, e); };
    c.battle = std::make_unique<online::OnlineBattle>(g, std::move(s));
    return c.battle->start(error);
}

bool playing(const Client& c) { return c.battle->phase() == online::OnlineBattle::Phase::Playing; }

void script(Client& c, const std::string& commands) {
    std::istringstream in(commands);
    std::ostringstream out, err;
    ScriptDriver driver(*c.game->g, in, out, err);
    while (driver.beforeFrame()) c.game->pf->stepFrame();
}

// Steps both clients a frame each until the condition holds (or a long while has passed).
template <class Done>
bool stepUntil(Client& a, Client& b, Done done) {
    for (int i = 0; i < 200000 && !done(); ++i) {
        a.game->pf->stepFrame();
        b.game->pf->stepFrame();
    }
    return done();
}

void BM_CatchUp30RoundsOfMap10(benchmark::State& state) {
    auto store = std::filesystem::temp_directory_path() / ("tarvoss-bench-catchup-" + std::to_string(getpid()));
    std::filesystem::remove_all(store);
    net::PrivateServerOptions so;
    so.storeDir = store;
    so.port = -1;
    std::string error;
    auto server = net::PrivateServer::start(so, &error);
    Client red, blue;
    if (!server || !connectClient(red, server->url(), &error) || !connectClient(blue, server->url(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    net::LobbyGame game;
    game.name = "bench";
    game.map = 10;
    game.host = "red";
    game.seats = "HONN";
    auto redTickets = red.lobby->create(game, &error);
    auto blueTicket = blue.lobby->join("bench", 1, "blue", &error);
    if (redTickets.empty() || !blueTicket || !startBattle(red, redTickets, &error) ||
        !startBattle(blue, {*blueTicket}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    stepUntil(red, blue, [&] { return playing(red) && playing(blue); });
    for (int turn = 0; turn < 2 * kRounds; ++turn) {
        Client& owner = turn % 2 == 0 ? red : blue;
        const tarvoss::Colour colour = turn % 2 == 0 ? tarvoss::Colour::Red : tarvoss::Colour::Blue;
        stepUntil(red, blue, [&] { return owner.game->g->battle.WhoseTurn == colour; });
        script(owner, "wait 500\ndrag 500 300 470 280\nwait 500\ntap turnSymbol\n");
    }
    stepUntil(red, blue, [&] { return red.game->g->battle.turnsPlayed >= kRounds; });
    const double rounds = red.game->g->battle.turnsPlayed;
    blue.battle.reset();

    for (auto _ : state) {
        Client back;
        if (!connectClient(back, server->url(), &error)) break;
        const auto began = std::chrono::steady_clock::now();
        if (!startBattle(back, {*blueTicket}, &error)) break;
        for (int i = 0; i < 100000 && !playing(back); ++i) back.game->pf->stepFrame();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(s);
        state.counters["rounds"] = rounds;
        state.counters["caught_up"] = playing(back) && back.game->g->pf.clock.frame() > 0 ? 1 : 0;
        state.counters["steps"] = static_cast<double>(back.game->g->pf.clock.frame());
    }
    red.battle.reset();
    server.reset();
    std::filesystem::remove_all(store);
}
BENCHMARK(BM_CatchUp30RoundsOfMap10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
