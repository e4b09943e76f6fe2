// SPDX-License-Identifier: GPL-3.0-or-later
// An online battle's catch-up: two clients play 30 rounds of map 10 through a real private
// nats-server (each turn a drag of the battlefield and the end of the turn), then a third
// client takes Blue's seat back with its ticket, as a player whose machine was killed would,
// and replays the stream. The time is from opening the stream to playing live again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "OnlineClient.h"
#include "driver/ScriptDriver.h"
#include "net/PrivateServer.h"

using namespace tarvoss;

namespace {

constexpr int kRounds = 30;

using Client = bench_support::OnlineClient;

constexpr std::uint64_t kSeed = 5;

bool startBattle(Client& c, std::string* error) { return bench_support::startOnlineBattle(c, "bench", 10, {}, error); }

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
    if (!server || !bench_support::connectClient(red, server->url(), kSeed, &error) ||
        !bench_support::connectClient(blue, server->url(), kSeed, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!bench_support::hostAndJoin(red, blue, "bench", 10, &error) || !startBattle(red, &error) || !startBattle(blue, &error)) {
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
        if (!bench_support::connectClient(back, server->url(), kSeed, &error)) break;
        back.tickets = blue.tickets;
        const auto began = std::chrono::steady_clock::now();
        if (!startBattle(back, &error)) break;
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
