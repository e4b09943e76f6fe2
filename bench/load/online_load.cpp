// SPDX-License-Identifier: GPL-3.0-or-later
// Many online battles at once in one process: every game has two clients, each its own Game,
// its own connection to the server and a stand-in computer at its seat (Red at the host, Blue
// at the joiner), so every move crosses the server as a human's would. The games are shared out
// to --threads threads (both clients of a game on one), whose clients are stepped in turn at a
// pace of real time times --speed, each waiting for the other as separate machines would. Two
// machines' frames do not fall at the same moments: each client's frames begin at a part of a
// frame of its own (seeded), so an event waits for the other's next frame as it would between
// two screens, never less nor more because of the order the clients are stepped in here.
//
// Printed at the end, one JSON object: games finished and agreed, the time from a stand-in
// giving an input event (which publishes it) to the other client playing it, and this
// process's CPU. bench/online_load.py runs several of these against one
// server or a cluster and sums them up.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "ai/StandIn.h"
#include "battle/turns/WatchComputer.h"
#include "driver/BattleStart.h"
#include "net/Lobby.h"
#include "online/OnlineBattle.h"

using namespace tarvoss;
using Clock = std::chrono::steady_clock;
using Phase = online::OnlineBattle::Phase;

namespace {

struct Settings {
    std::string server;
    std::string prefix = "load";
    int games = 10;
    int map = 11;
    double speed = 1;
    int limitS = 1800;
    std::uint64_t seed = 1;
    int threads = 1;
};

struct Sent {
    std::int64_t step;
    Clock::time_point at;
};

struct Client {
    std::string colour;
    std::unique_ptr<bench_support::BenchGame> game;
    std::shared_ptr<net::NatsLink> link;
    std::shared_ptr<net::Lobby> lobby;  // holding the link
    std::vector<net::SeatTicket> tickets;
    std::unique_ptr<online::OnlineBattle> battle;
    std::unique_ptr<StandIn> standIn;
    std::deque<Sent> unplayed;  // this client's events the other client has not played yet
    double budget = 0;          // frames of the window due now (started at a random part of one)

    Game& g() const { return *game->g; }
    Phase phase() const { return battle ? battle->phase() : Phase::Stopped; }
};

struct Match {
    std::string name;
    Client host, guest;
    std::vector<double> latencies;  // both ways, publish to play
    bool done = false;
    bool agreed = false;
    std::string why;  // a game that did not end well
    Clock::time_point overSince{};
};

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// One frame of one client; its stand-in may give an event first, which is sent as it is given.
void stepClient(Client& c) {
    const Clock::time_point before = Clock::now();
    const std::int64_t step = c.g().pf.clock.frame();
    if (c.standIn->betweenFrames(c.g())) c.unplayed.push_back({step, before});
    c.g().pf.stepFrame();
}

// The other client's event of that step has just been played here: its time from being given.
void played(Client& sender, std::int64_t step, std::vector<double>& latencies) {
    const Clock::time_point now = Clock::now();
    while (!sender.unplayed.empty() && sender.unplayed.front().step <= step) {
        const Sent sent = sender.unplayed.front();
        sender.unplayed.pop_front();
        if (sent.step == step) latencies.push_back(msBetween(sent.at, now));
    }
}

bool connect(Client& c, const Settings& s, std::string* error) {
    c.game = std::make_unique<bench_support::BenchGame>(s.seed);
    c.link = net::NatsLink::connect({s.server, "", "", ""}, error);
    if (!c.link) return false;
    c.lobby = net::lobbyKeeping(c.link);
    return c.lobby->open(error);
}

bool startClient(Client& c, Client& other, const Settings& s, const std::string& game,
                 std::vector<double>& latencies, std::string* error) {
    online::OnlineBattleSetup setup;
    setup.link = c.link.get();
    setup.lobby = c.lobby;
    setup.game = game;
    setup.tickets = c.tickets;
    setup.waitSliceMs = 0;  // one thread steps every client: nobody may hold it up
    setup.openingLimitMs = setup.silentLimitMs;
    setup.remotePlayed = [&other, &latencies](const std::string&, std::int64_t step) { played(other, step, latencies); };
    BattleRequest request;
    request.skirmish = s.map;
    request.players = "HHNN";
    Game& g = c.g();
    setup.openBattle = [&g, request](std::string* e) { return startBattle(g, request, e); };
    c.battle = std::make_unique<online::OnlineBattle>(g, std::move(setup));
    c.standIn = std::make_unique<StandIn>(std::vector<std::string>{c.colour});
    return c.battle->start(error);
}

bool openMatch(Match& m, const Settings& s, std::string* error) {
    std::vector<double>& latencies = m.latencies;
    std::mt19937_64 phases(s.seed * 1000003 + std::hash<std::string>{}(m.name));
    std::uniform_real_distribution<double> part(0, 1);
    m.host.budget = part(phases);
    m.guest.budget = part(phases);
    m.host.colour = "Red";
    m.guest.colour = "Blue";
    if (!connect(m.host, s, error) || !connect(m.guest, s, error)) return false;
    net::LobbyGame game;
    game.name = m.name;
    game.map = s.map;
    game.host = "host-" + m.name;
    game.seats = "HONN";
    m.host.tickets = m.host.lobby->create(game, error);
    if (m.host.tickets.empty()) return false;
    auto ticket = m.guest.lobby->join(m.name, 1, "guest-" + m.name, error);
    if (!ticket) return false;
    m.guest.tickets = {*ticket};
    return startClient(m.host, m.guest, s, m.name, latencies, error) &&
           startClient(m.guest, m.host, s, m.name, latencies, error);
}

// A client runs as the game's window does: one frame of the window every 1/60 s of its time
// (divided by --speed), a held step lost rather than made up, and as many steps in one frame
// as the game asks for (more than one where it wants to go faster). A process that falls
// behind makes up at most a few frames, as the window does.
void keepPace(Client& c, double frames) {
    constexpr double kFramesMadeUp = 8;
    c.budget += frames;
    // Frames not made up are dropped whole: the part of a frame each client is at stays its own.
    if (c.budget > kFramesMadeUp) c.budget = kFramesMadeUp - 1 + (c.budget - std::floor(c.budget));
    for (; c.budget >= 1; c.budget -= 1) {
        const int steps = stepsPerFrameWanted(c.g(), 1);
        for (int i = 0; i < steps; ++i) stepClient(c);
    }
}

// The hashes of the end compared: both screens over and the last check agreed.
bool endAgreed(const Client& c) {
    return c.phase() == Phase::Over && c.g().app.online.lastHashCheck.find("agreed") != std::string::npos;
}

void judge(Match& m) {
    for (const Client* c : {&m.host, &m.guest})
        if (c->phase() == Phase::Stopped) {
            m.done = true;
            m.why = c->colour + "'s screen stopped the battle (last check: " + c->g().app.online.lastHashCheck + ")";
            return;
        }
    const bool over = m.host.phase() == Phase::Over && m.guest.phase() == Phase::Over;
    if (!over) return;
    if (m.overSince == Clock::time_point{}) m.overSince = Clock::now();
    if (endAgreed(m.host) && endAgreed(m.guest)) {
        m.done = m.agreed = true;
    } else if (msBetween(m.overSince, Clock::now()) > 10'000) {
        m.done = true;
        m.why = "over, but the end's hashes were not compared on both screens";
    }
}

// "round 12, Red 5 units, Blue 3 units": how far a battle got.
std::string forces(const Game& g) {
    std::string out = "round " + std::to_string(g.battle.turnsPlayed);
    for (const char* colour : {"Red", "Blue"}) {
        int alive = 0;
        std::string types;
        for (const UnitPtr& u : g.battle.tankObjects)
            if (u && tarvoss::colourName(u->colour) == colour && u->lives > 0) {
                ++alive;
                types += " " + u->type.str();
            }
        out += std::string(", ") + colour + " " + std::to_string(alive) + " units (" + types + " )";
    }
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--server") s.server = value;
        else if (key == "--prefix") s.prefix = value;
        else if (key == "--games") s.games = std::stoi(value);
        else if (key == "--map") s.map = std::stoi(value);
        else if (key == "--speed") s.speed = std::stod(value);
        else if (key == "--limit-s") s.limitS = std::stoi(value);
        else if (key == "--seed") s.seed = std::stoull(value);
        else if (key == "--threads") s.threads = std::stoi(value);
        else return false;
    }
    return !s.server.empty() && s.games > 0 && s.speed > 0 && s.threads > 0 && argc % 2 == 1;
}

void report(const std::string& prefix, const std::vector<std::unique_ptr<Match>>& matches, const std::vector<double>& latencies,
            const std::vector<double>& rounds, double wallS, double setupS, std::int64_t steps) {
    int finished = 0, agreed = 0;
    for (const auto& m : matches) {
        finished += m->done && m->why.empty();
        agreed += m->agreed;
        if (!m->why.empty() || !m->done)
            std::cerr << m->name << ": " << (m->why.empty() ? "still playing when the time ran out" : m->why) << " ("
                      << forces(m->host.g()) << ")\n";
    }
    std::ostringstream out;
    out << "{\"prefix\": \"" << prefix << "\", \"games\": " << matches.size() << ", \"finished\": " << finished << ", \"agreed\": " << agreed
        << ", \"events\": " << latencies.size() << ", \"p50_ms\": " << percentile(latencies, 0.5)
        << ", \"p99_ms\": " << percentile(latencies, 0.99) << ", \"max_ms\": " << percentile(latencies, 1.0)
        << ", \"round_p50_ms\": " << percentile(rounds, 0.5) << ", \"round_p99_ms\": " << percentile(rounds, 0.99)
        << ", \"steps\": " << steps << ", \"cpu_s\": " << cpuSeconds() << ", \"wall_s\": " << wallS
        << ", \"setup_s\": " << setupS << ", \"peak_rss_kb\": " << peakRssKb() << ", \"latencies_ms\": [";
    for (std::size_t i = 0; i < latencies.size(); ++i) out << (i ? "," : "") << latencies[i];
    out << "]}";
    std::cout << out.str() << std::endl;
}

// Steps one thread's games until they are over or the time runs out; `rounds` gets how long
// each pass over its clients took.
void playShare(std::vector<Match*> share, const Settings& s, Clock::time_point playing, std::vector<double>& rounds) {
    const double framesPerMs = s.speed * 60 / 1000;
    Clock::time_point last = playing;
    for (bool left = true; left && msBetween(playing, Clock::now()) < s.limitS * 1000.0;) {
        const Clock::time_point now = Clock::now();
        const double frames = msBetween(last, now) * framesPerMs;
        rounds.push_back(msBetween(last, now));
        last = now;
        left = false;
        for (Match* m : share) {
            if (m->done) continue;
            left = true;
            keepPace(m->host, frames);
            keepPace(m->guest, frames);
            judge(*m);
        }
        if (msBetween(now, Clock::now()) < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    if (!parse(argc, argv, s)) {
        std::cerr << "usage: tarvoss_online_load --server URLS [--games N] [--prefix NAME] [--map N] [--speed X]"
                     " [--limit-s S] [--seed N] [--threads N]\n";
        return 2;
    }
    const Clock::time_point began = Clock::now();
    std::vector<std::unique_ptr<Match>> matches;
    for (int i = 0; i < s.games; ++i) {
        auto m = std::make_unique<Match>();
        m->name = s.prefix + "-" + std::to_string(i);
        std::string error;
        if (!openMatch(*m, s, &error)) {
            std::cerr << m->name << ": " << error << "\n";
            return 1;
        }
        matches.push_back(std::move(m));
    }
    const Clock::time_point playing = Clock::now();
    const double setupS = msBetween(began, playing) / 1000;
    std::int64_t steps = 0;
    // One thread's share: every threads-th game from the first-th.
    std::vector<std::vector<double>> rounds(static_cast<std::size_t>(s.threads));
    std::vector<std::thread> threads;
    for (int t = 0; t < s.threads; ++t) {
        std::vector<Match*> share;
        for (std::size_t i = static_cast<std::size_t>(t); i < matches.size(); i += static_cast<std::size_t>(s.threads))
            share.push_back(matches[i].get());
        threads.emplace_back(playShare, std::move(share), std::cref(s), playing, std::ref(rounds[static_cast<std::size_t>(t)]));
    }
    for (std::thread& t : threads) t.join();
    std::vector<double> latencies, allRounds;
    for (const auto& m : matches) latencies.insert(latencies.end(), m->latencies.begin(), m->latencies.end());
    for (const auto& r : rounds) allRounds.insert(allRounds.end(), r.begin(), r.end());
    for (const auto& m : matches) steps += m->host.g().pf.clock.frame() + m->guest.g().pf.clock.frame();
    report(s.prefix, matches, latencies, allRounds, msBetween(playing, Clock::now()) / 1000, setupS, steps);
    return 0;
}
