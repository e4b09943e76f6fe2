// SPDX-License-Identifier: GPL-3.0-or-later
// Online play's costs: sealing and checking one event, making a seat's key chain, and the
// time from publishing an event to its admission by another client through a real private
// nats-server on loopback.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "net/EventGate.h"
#include "net/GameStream.h"
#include "net/Lobby.h"
#include "net/PrivateServer.h"
#include "net/SeatKeyChain.h"

using namespace tarvoss::net;

namespace {

const SeatKeyChain& benchChain() {
    static const SeatKeyChain chain("bench-secret");
    return chain;
}

void BM_SeatKeyChain(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SeatKeyChain("a seat's secret").anchor());
}
BENCHMARK(BM_SeatKeyChain)->Unit(benchmark::kMillisecond);

// One event sealed by its seat and admitted by a receiver: the key, the code and the checks.
void BM_EventSealAndAdmit(benchmark::State& state) {
    const SeatKeyChain& chain = benchChain();
    EventGate gate("bench");
    gate.trustSeat("Red", chain.anchor());
    std::uint64_t sequence = 0;
    for (auto _ : state) {
        if (++sequence > kChainLength) {
            state.PauseTiming();
            gate.forgetSeat("Red");
            gate.trustSeat("Red", chain.anchor());
            sequence = 1;
            state.ResumeTiming();
        }
        std::string wire = sealEnvelope({"bench", "Red", sequence, sequence, "touch moved 412 233", "", ""},
                                        chain.key(sequence));
        if (!gate.admit(wire).accepted) state.SkipWithError("an event was turned away");
    }
}
BENCHMARK(BM_EventSealAndAdmit)->Unit(benchmark::kMicrosecond);

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

// One client publishes an event of its seat; another reads it from the game's stream and admits
// it. Counters give the median and the 99th percentile of that time.
void BM_PublishToAdmit(benchmark::State& state) {
    auto store = std::filesystem::temp_directory_path() / ("tarvoss-bench-nats-" + std::to_string(getpid()));
    std::filesystem::remove_all(store);
    PrivateServerOptions so;
    so.storeDir = store;
    so.port = -1;
    std::string error;
    auto server = PrivateServer::start(so, &error);
    auto sender = server ? NatsLink::connect({server->url(), "", "", ""}, &error) : nullptr;
    auto receiver = server ? NatsLink::connect({server->url(), "", "", ""}, &error) : nullptr;
    if (!receiver) {
        state.SkipWithError(error.c_str());
        return;
    }
    Lobby lobby(*sender);
    lobby.open(&error);
    LobbyGame g;
    g.name = "bench";
    g.host = "bench";
    g.seats = "HONN";
    auto tickets = lobby.create(g, &error);
    const SeatKeyChain chain(tickets.at(1).secret);
    GameStream out(*sender, *lobby.game("bench")), in(*receiver, *lobby.game("bench"));
    out.open(&error);
    in.open(&error);
    in.gate().trustSeat("Red", chain.anchor());
    out.gate().trustSeat("Red", chain.anchor());

    std::vector<double> latenciesMs;
    std::uint64_t step = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::string failed = out.publish("Red", chain, ++step, "touch moved 412 233");
        auto verdict = in.next(5000);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!failed.empty() || !verdict || !verdict->accepted) {
            state.SkipWithError("an event did not arrive");
            break;
        }
        latenciesMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["p50_ms"] = percentile(latenciesMs, 0.50);
    state.counters["p99_ms"] = percentile(latenciesMs, 0.99);
    receiver.reset();
    sender.reset();
    server.reset();
    std::filesystem::remove_all(store);
}
BENCHMARK(BM_PublishToAdmit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace
