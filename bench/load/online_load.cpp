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
// A frame runs as many steps as the client asks for, asked again after every step: the gate of
// a step that hears of steps to make up has them run in the same frame.
//
// Printed at the end, one JSON object: games finished and agreed, the time from a stand-in
// giving an input event (which publishes it) to the other client playing it, the processor
// time of a client's frame, the threads of the process, and this process's CPU; with
// --parts 1, that time in its parts too (each connection wrapped to stamp them).
// bench/online_load.py runs several of these against one server or a cluster and sums them up.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OnlineClient.h"
#include "ai/StandIn.h"
#include "battle/turns/WatchComputer.h"
#include "net/EventEnvelope.h"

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
    bool parts = false;  // time the parts of every event's way, through a wrapper of each connection
};

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// --parts: when each event of a game passed the points of its way that the harness can see
// from outside the game: handed to the connection by the sender's battle, arrived in the
// receiver's connection (a thread of the wrapper takes it from the library as it comes), and
// taken from there by the receiver's battle. Both clients of a game share one; a client's own
// events, which come back to it too, are not stamped on their way back.
class WayStamps {
public:
    void sent(const std::string& wire) {
        std::lock_guard lock(mutex_);
        sentAt_[wire] = Clock::now();
    }
    void arrived(const std::string& wire) {
        std::lock_guard lock(mutex_);
        arrivedAt_[wire] = Clock::now();
    }
    void taken(const std::string& wire, const std::string& seat, std::int64_t step) {
        std::lock_guard lock(mutex_);
        auto sent = sentAt_.find(wire), arrived = arrivedAt_.find(wire);
        if (sent == sentAt_.end() || arrived == arrivedAt_.end()) return;
        taken_[{seat, step}] = {sent->second, arrived->second, Clock::now()};
        sentAt_.erase(sent);
        arrivedAt_.erase(arrived);
    }
    // The sent, arrived and taken times of the seat's event of the step, once.
    std::optional<std::array<Clock::time_point, 3>> forget(const std::string& seat, std::int64_t step) {
        std::lock_guard lock(mutex_);
        auto it = taken_.find({seat, step});
        if (it == taken_.end()) return std::nullopt;
        auto times = it->second;
        taken_.erase(it);
        return times;
    }

private:
    std::mutex mutex_;
    std::map<std::string, Clock::time_point> sentAt_, arrivedAt_;
    std::map<std::pair<std::string, std::int64_t>, std::array<Clock::time_point, 3>> taken_;
};

// The seat and step of an event on the wire, when it is one of the other client's.
std::optional<std::pair<std::string, std::int64_t>> theirs(const std::string& wire, const std::string& theirSeat) {
    auto parsed = net::parseEnvelope(wire);
    if (!parsed.envelope || parsed.envelope->seat != theirSeat) return std::nullopt;
    return std::make_pair(parsed.envelope->seat, static_cast<std::int64_t>(parsed.envelope->step));
}

// A stream read through the wrapper: a thread of its own takes each message from the library as
// it comes (stamped), and the battle takes them from here as it would from the library.
class StampedSubscription final : public net::Subscription {
public:
    StampedSubscription(std::unique_ptr<net::Subscription> inner, std::shared_ptr<WayStamps> stamps, std::string theirSeat)
        : inner_(std::move(inner)), stamps_(std::move(stamps)), theirSeat_(std::move(theirSeat)), reader_([this] { read(); }) {}
    ~StampedSubscription() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        reader_.join();
    }
    std::optional<std::string> next(int timeoutMs) override {
        std::unique_lock lock(mutex_);
        if (!came_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !queue_.empty(); })) return std::nullopt;
        std::string wire = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        if (auto event = theirs(wire, theirSeat_)) stamps_->taken(wire, event->first, event->second);
        return wire;
    }

private:
    void read() {
        constexpr int kLookMs = 20;  // how soon the thread sees that it is to stop
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
            }
            auto wire = inner_->next(kLookMs);
            if (!wire) continue;
            if (theirs(*wire, theirSeat_)) stamps_->arrived(*wire);
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(*wire));
            came_.notify_one();
        }
    }
    std::unique_ptr<net::Subscription> inner_;
    std::shared_ptr<WayStamps> stamps_;
    std::string theirSeat_;  // the other client's seat, whose events are stamped
    std::mutex mutex_;
    std::condition_variable came_;
    std::deque<std::string> queue_;
    bool stopping_ = false;
    std::thread reader_;
};

// A client's connection, passed through with the events' way stamped.
class StampedLink final : public net::NatsLink {
public:
    StampedLink(std::shared_ptr<net::NatsLink> inner, std::shared_ptr<WayStamps> stamps, std::string theirSeat)
        : inner_(std::move(inner)), stamps_(std::move(stamps)), theirSeat_(std::move(theirSeat)) {}
    bool connected() const override { return inner_->connected(); }
    bool openBucket(const std::string& b, std::string* e) override { return inner_->openBucket(b, e); }
    std::optional<net::KvEntry> get(const std::string& b, const std::string& k) override { return inner_->get(b, k); }
    net::KvRead read(const std::string& b, const std::string& k, net::KvEntry* e) override { return inner_->read(b, k, e); }
    net::KvWrite create(const std::string& b, const std::string& k, const std::string& v) override {
        return inner_->create(b, k, v);
    }
    net::KvWrite update(const std::string& b, const std::string& k, const std::string& v, std::uint64_t r) override {
        return inner_->update(b, k, v, r);
    }
    bool remove(const std::string& b, const std::string& k) override { return inner_->remove(b, k); }
    std::vector<std::string> keys(const std::string& b) override { return inner_->keys(b); }
    bool openStream(const std::string& st, const std::string& su, std::string* e) override {
        return inner_->openStream(st, su, e);
    }
    bool deleteStream(const std::string& st) override { return inner_->deleteStream(st); }
    bool publishDurable(const std::string& su, const std::string& d, std::string* e) override {
        stamps_->sent(d);
        return inner_->publishDurable(su, d, e);
    }
    bool publishDurableLater(const std::string& su, const std::string& d, std::string* e) override {
        stamps_->sent(d);
        return inner_->publishDurableLater(su, d, e);
    }
    std::vector<net::PublishAnswer> takeAnswers(const std::string& su) override { return inner_->takeAnswers(su); }
    std::unique_ptr<net::Subscription> readStream(const std::string& su, std::string* e) override {
        auto inner = inner_->readStream(su, e);
        if (!inner) return nullptr;
        return std::make_unique<StampedSubscription>(std::move(inner), stamps_, theirSeat_);
    }
    bool publish(const std::string& su, const std::string& d) override { return inner_->publish(su, d); }
    std::unique_ptr<net::Subscription> listen(const std::string& su, std::string* e) override { return inner_->listen(su, e); }

private:
    std::shared_ptr<net::NatsLink> inner_;
    std::shared_ptr<WayStamps> stamps_;
    std::string theirSeat_;
};

struct Sent {
    std::int64_t step;
    Clock::time_point at;
};

// The way of an event from the stand-in giving it to the other client playing it, in parts.
struct Way {
    double total = 0;
    std::optional<std::array<double, 4>> parts;  // to the connection, to the receiver's, to its battle, to its step
};

struct Client : bench_support::OnlineClient {
    std::string colour;
    std::unique_ptr<StandIn> standIn;
    std::deque<Sent> unplayed;  // this client's events the other client has not played yet
    double budget = 0;          // frames of the window due now (started at a random part of one)
    std::int64_t frames = 0;
    double cpuMs = 0;           // this client's thread time over its frames

    Phase phase() const { return battle ? battle->phase() : Phase::Stopped; }
};

struct Match {
    std::string name;
    Client host, guest;
    std::shared_ptr<WayStamps> stamps;  // with --parts
    std::vector<Way> ways;              // both ways, publish to play
    bool done = false;
    bool agreed = false;
    std::string why;  // a game that did not end well
    Clock::time_point overSince{};
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One frame of one client; its stand-in may give an event first, which is sent as it is given.
void stepClient(Client& c) {
    const Clock::time_point before = Clock::now();
    const std::int64_t step = c.g().pf.clock.frame();
    if (c.standIn->betweenFrames(c.g())) c.unplayed.push_back({step, before});
    c.g().pf.stepFrame();
}

// The other client's event of that step has just been played here: its time from being given.
void played(Client& sender, std::int64_t step, Match& m) {
    const Clock::time_point now = Clock::now();
    while (!sender.unplayed.empty() && sender.unplayed.front().step <= step) {
        const Sent sent = sender.unplayed.front();
        sender.unplayed.pop_front();
        if (sent.step != step) continue;
        Way way{msBetween(sent.at, now), std::nullopt};
        if (m.stamps)
            if (auto t = m.stamps->forget(sender.colour, step))
                way.parts = std::array<double, 4>{msBetween(sent.at, (*t)[0]), msBetween((*t)[0], (*t)[1]),
                                                  msBetween((*t)[1], (*t)[2]), msBetween((*t)[2], now)};
        m.ways.push_back(way);
    }
}

bool connect(Client& c, const std::string& theirSeat, const Settings& s, const std::shared_ptr<WayStamps>& stamps,
             std::string* error) {
    std::shared_ptr<net::NatsLink> link = net::NatsLink::connect({s.server, "", "", ""}, error);
    if (!link) return false;
    if (stamps) link = std::make_shared<StampedLink>(std::move(link), stamps, theirSeat);
    return bench_support::openLobby(c, std::move(link), s.seed, error);
}

bool startClient(Client& c, Client& other, const Settings& s, Match& m, std::string* error) {
    online::OnlineBattleSetup setup;
    setup.waitSliceMs = 0;  // one thread steps every client: nobody may hold it up
    setup.openingLimitMs = setup.silentLimitMs;
    setup.remotePlayed = [&other, &m](const std::string&, std::int64_t step) { played(other, step, m); };
    c.standIn = std::make_unique<StandIn>(std::vector<std::string>{c.colour});
    return bench_support::startOnlineBattle(c, m.name, s.map, std::move(setup), error);
}

bool openMatch(Match& m, const Settings& s, std::string* error) {
    std::mt19937_64 phases(s.seed * 1000003 + std::hash<std::string>{}(m.name));
    std::uniform_real_distribution<double> part(0, 1);
    m.host.budget = part(phases);
    m.guest.budget = part(phases);
    m.host.colour = "Red";
    m.guest.colour = "Blue";
    if (s.parts) m.stamps = std::make_shared<WayStamps>();
    return connect(m.host, m.guest.colour, s, m.stamps, error) && connect(m.guest, m.host.colour, s, m.stamps, error) &&
           bench_support::hostAndJoin(m.host, m.guest, m.name, s.map, error) && startClient(m.host, m.guest, s, m, error) &&
           startClient(m.guest, m.host, s, m, error);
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
    if (c.budget < 1) return;
    const double cpuBefore = threadCpuMs();
    for (; c.budget >= 1; c.budget -= 1) {
        // Asked again after every step: a step's gate that hears of steps to make up has them
        // run in this frame, not the next.
        for (int steps = 0, wanted = 1; steps < wanted; ++steps) {
            stepClient(c);
            wanted = std::max(wanted, steps + stepsPerFrameWanted(c.g(), 1));
        }
        ++c.frames;
    }
    c.cpuMs += threadCpuMs() - cpuBefore;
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
        else if (key == "--parts") s.parts = value == "1";
        else return false;
    }
    return !s.server.empty() && s.games > 0 && s.speed > 0 && s.threads > 0 && argc % 2 == 1;
}

// The threads of this process now (the clients' own and the connections' library threads).
int threadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return 0;
}

void report(const std::string& prefix, const std::vector<std::unique_ptr<Match>>& matches, const std::vector<double>& rounds,
            double wallS, double setupS, int threads) {
    int finished = 0, agreed = 0;
    std::int64_t steps = 0, frames = 0;
    double clientCpuMs = 0;
    std::vector<double> latencies;
    std::array<std::vector<double>, 4> parts;
    for (const auto& m : matches) {
        finished += m->done && m->why.empty();
        agreed += m->agreed;
        if (!m->why.empty() || !m->done)
            std::cerr << m->name << ": " << (m->why.empty() ? "still playing when the time ran out" : m->why) << " ("
                      << forces(m->host.g()) << ")\n";
        for (const Client* c : {&m->host, &m->guest}) {
            steps += c->g().pf.clock.frame();
            frames += c->frames;
            clientCpuMs += c->cpuMs;
        }
        for (const Way& w : m->ways) {
            latencies.push_back(w.total);
            if (w.parts)
                for (std::size_t i = 0; i < parts.size(); ++i) parts[i].push_back((*w.parts)[i]);
        }
    }
    std::ostringstream out;
    out << "{\"prefix\": \"" << prefix << "\", \"games\": " << matches.size() << ", \"finished\": " << finished << ", \"agreed\": " << agreed
        << ", \"events\": " << latencies.size() << ", \"p50_ms\": " << percentile(latencies, 0.5)
        << ", \"p99_ms\": " << percentile(latencies, 0.99) << ", \"max_ms\": " << percentile(latencies, 1.0)
        << ", \"round_p50_ms\": " << percentile(rounds, 0.5) << ", \"round_p99_ms\": " << percentile(rounds, 0.99)
        << ", \"steps\": " << steps << ", \"frames\": " << frames << ", \"client_frame_cpu_us\": "
        << (frames ? clientCpuMs * 1000 / static_cast<double>(frames) : 0) << ", \"threads\": " << threads
        << ", \"cpu_s\": " << cpuSeconds() << ", \"wall_s\": " << wallS << ", \"setup_s\": " << setupS
        << ", \"peak_rss_kb\": " << peakRssKb();
    if (!parts[0].empty()) {
        static const char* const kNames[] = {"to_link", "to_receiver", "to_battle", "to_step"};
        out << ", \"parts\": {";
        for (std::size_t i = 0; i < parts.size(); ++i)
            out << (i ? ", " : "") << "\"" << kNames[i] << "\": [" << percentile(parts[i], 0.5) << ", "
                << percentile(parts[i], 0.99) << ", " << percentile(parts[i], 1.0) << "]";
        out << "}";
    }
    out << ", \"latencies_ms\": [";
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
        double soonestMs = 1000 / (60 * s.speed);  // until the next frame of any client here
        for (Match* m : share) {
            if (m->done) continue;
            left = true;
            keepPace(m->host, frames);
            keepPace(m->guest, frames);
            judge(*m);
            for (const Client* c : {&m->host, &m->guest}) soonestMs = std::min(soonestMs, (1 - c->budget) / framesPerMs);
        }
        // Asleep until then, as a client's window sleeps to its next frame.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double, std::milli>(soonestMs)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    if (!parse(argc, argv, s)) {
        std::cerr << "usage: tarvoss_online_load --server URLS [--games N] [--prefix NAME] [--map N] [--speed X]"
                     " [--limit-s S] [--seed N] [--threads N] [--parts 1]\n";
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
    const int threadsPlaying = threadCount();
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
    std::vector<double> allRounds;
    for (const auto& r : rounds) allRounds.insert(allRounds.end(), r.begin(), r.end());
    report(s.prefix, matches, allRounds, msBetween(playing, Clock::now()) / 1000, setupS, threadsPlaying);
    return 0;
}
