// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/OnlineBattle.h"

#include <algorithm>

#include "game/Game.h"
#include "battle/rules/FogOfWar.h"
#include "game/RecordState.h"
#include "record/ReplaySession.h"

namespace tarvoss::online {

namespace {

using Clock = std::chrono::steady_clock;
using Kind = StreamMessage::Kind;

constexpr int kWaitSliceMs = 10;         // a held step waits this long for word before the frame goes on
constexpr int kQuietMs = 150;            // a catch-up has read the stream once it is this quiet
constexpr int kLobbyLookMs = 250;        // how often a waiting host looks whether every seat is taken
constexpr int kEndCheckMs = 5000;        // how long the end waits for the others' hashes
constexpr int kRetryMs = 500;            // what could not be sent is tried again this often
constexpr std::int64_t kNoStep = -1;

std::string seatName(int seat) { return seat == net::kHostSeat ? "host" : BattleState::kColours[seat]; }

long msSince(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

}  // namespace

// The stream holds the events in the order they were played, and each hand-over's hashes as
// the screens got to them. A hand-over goes after the events of its step from the colour whose
// turn ends (the last of them may have ended it) and before those of the colour taking it.
std::vector<OnlineBattle::Remote> OnlineBattle::inPlayingOrder(std::vector<Remote> heard) {
    std::vector<Remote> events, handOvers, out;
    for (Remote& r : heard) (r.entry.kind == RecordEntry::Kind::HandOver ? handOvers : events).push_back(std::move(r));
    std::stable_sort(handOvers.begin(), handOvers.end(),
                     [](const Remote& a, const Remote& b) { return a.entry.step < b.entry.step; });
    std::size_t next = 0;
    for (Remote& h : handOvers) {
        while (next < events.size() && (events[next].entry.step < h.entry.step ||
                                        (events[next].entry.step == h.entry.step && events[next].seat != colourName(h.entry.colour))))
            out.push_back(std::move(events[next++]));
        out.push_back(std::move(h));
    }
    for (; next < events.size(); ++next) out.push_back(std::move(events[next]));
    return out;
}

OnlineBattle::OnlineBattle(Game& g, OnlineBattleSetup setup) : g_(g), setup_(std::move(setup)) {}

OnlineBattle::~OnlineBattle() {
    g_.pf.setStepGate(nullptr);
    g_.pf.setDrawHooks(nullptr, nullptr);
    g_.recording.onEntry = nullptr;
    if (diverting_) g_.pf.input.setDiversion(nullptr);
    g_.app.online.inBattle = false;
}

bool OnlineBattle::start(std::string* error) {
    auto game = setup_.lobby->game(setup_.game);
    if (!game) {
        *error = "there is no game called '" + setup_.game + "'";
        return false;
    }
    stream_ = std::make_unique<net::GameStream>(*setup_.link, *game);
    if (!stream_->open(error)) return false;
    for (const net::SeatTicket& t : setup_.tickets) chains_.emplace(seatName(t.seat), net::SeatKeyChain(t.secret));
    trustSeats();
    g_.app.online.inBattle = true;
    lastHeard_ = waitingSince_ = Clock::now();
    lastLobbyLook_ = Clock::now() - std::chrono::milliseconds(kLobbyLookMs);
    g_.recording.onEntry = [this](const RecordEntry& e) { noted(e); };
    g_.pf.setStepGate([this] { return mayStep(); });
    g_.pf.setDrawHooks([this] { drawOwnFog(); }, [this] { clearOwnFog(); });
    show();
    return true;
}

// Each screen shows the battlefield as its own side sees it, whoever's turn it is: the battle
// itself keeps the fog of the colour in turn, which its rules rest on.
Colour OnlineBattle::onlooker() const {
    if (chains_.empty()) return setup_.watchAs;
    return colourOrNone(voice());  // the host's own screen has no side
}

void OnlineBattle::drawOwnFog() {
    fogDrawn_ = false;
    if (phase_ == Phase::Waiting || g_.battle.FogOfWarFlag != 1) return;
    const Colour side = onlooker();
    if (chains_.empty() && side == Colour::None) drawWithoutFog(g_);
    else if (side != Colour::None && !holds(turn())) drawFogFor(g_, side);
    else return;
    fogDrawn_ = true;
}

void OnlineBattle::clearOwnFog() {
    if (fogDrawn_) clearDrawnFog(g_);
    fogDrawn_ = false;
}

void OnlineBattle::trustSeats() {
    for (const auto& [seat, anchor] : setup_.lobby->seatAnchors(setup_.game))
        stream_->gate().trustSeat(seatName(seat), anchor);
    if (auto host = setup_.lobby->hostAnchor(setup_.game)) stream_->gate().trustSeat("host", *host);
}

std::string OnlineBattle::turn() const { return colourText(g_.battle.WhoseTurn); }

std::int64_t OnlineBattle::horizon(const std::string& seat) const {
    auto it = horizon_.find(seat);
    return it == horizon_.end() ? kNoStep : it->second;
}

// A seat's own player plays it once the screen has caught up with what the seat said before
// (a client that came back first replays its own earlier input).
bool OnlineBattle::localInputAllowed() const {
    const std::string t = turn();
    return phase_ == Phase::Playing && holds(t) && g_.battle.colour(t).player == "Human" &&
           g_.pf.clock.frame() > horizon(t);
}

std::string OnlineBattle::voice() const {
    for (const char* colour : BattleState::kColours)
        if (holds(colour)) return colour;
    return holds("host") ? "host" : "";
}

void OnlineBattle::updateDiversion() {
    const bool drop = phase_ == Phase::Playing && !localInputAllowed();
    if (drop == diverting_) return;
    diverting_ = drop;
    // Input on another player's turn is not this screen's to give.
    g_.pf.input.setDiversion(drop ? tv::InputEventHandler([](const tv::InputEvent&) {}) : nullptr);
}

bool OnlineBattle::mayStep() {
    flushOutbox();
    pump(0);
    switch (phase_) {
        case Phase::Waiting: waitForOpening(); return phase_ == Phase::Playing;
        case Phase::CatchingUp: return true;
        case Phase::Over: return endChecked();
        case Phase::Stopped: return false;
        case Phase::Playing: break;
    }
    playDue();
    const std::string t = turn();
    const std::int64_t now = g_.pf.clock.frame();
    bool go = g_.battle.colour(t).player != "Human" || holds(t) || horizon(t) >= now;
    if (!go) {
        pump(kWaitSliceMs);
        playDue();
        go = horizon(t) >= now;
    }
    if (go && localInputAllowed() && now - lastReached_ >= kReachedEverySteps) {
        publish(t, now, reachedMessage());
        lastReached_ = now;
    }
    if (!go && msSince(lastHeard_) > setup_.silentLimitMs)
        stop("no word from " + t + " for " + std::to_string(setup_.silentLimitMs / 1000) + " s; the battle stops here");
    updateDiversion();
    return go;
}

// The battle has ended here: the steps wait a little for another screen's hash of the end, so
// that the end is checked too before anyone leaves.
bool OnlineBattle::endChecked() {
    if (endAgreed_ || msSince(endedAt_) > kEndCheckMs || voice().empty()) return true;
    pump(kWaitSliceMs);
    return endAgreed_;
}

void OnlineBattle::waitForOpening() {
    if (opening_) {
        catchUp();
        return;
    }
    if (holds("host") && msSince(lastLobbyLook_) >= kLobbyLookMs) {
        lastLobbyLook_ = Clock::now();
        hostOpens();
        if (phase_ != Phase::Waiting) return;
    }
    pump(kWaitSliceMs);
    const int limit = setup_.openingLimitMs;
    if (phase_ == Phase::Waiting && limit > 0 && msSince(waitingSince_) > limit)
        stop("the battle has not opened in " + std::to_string(limit / 1000) + " s; it is given up here");
}

// Once every online seat is taken the host opens the battle, and its opening goes out first.
void OnlineBattle::hostOpens() {
    auto game = setup_.lobby->game(setup_.game);
    if (!game) {
        stop("the game has gone from the lobby");
        return;
    }
    if (game->freeSeats() > 0) return;
    // A player who has just joined may not have left the seat's anchor yet.
    const auto played = std::count_if(game->seats.begin(), game->seats.end(), [](char c) { return c == 'H' || c == 'O'; });
    if (static_cast<long>(setup_.lobby->seatAnchors(setup_.game).size()) < played) return;
    lastHeard_ = Clock::now();
    trustSeats();
    std::string error;
    if (!setup_.openBattle(&error)) {
        stop("the battle could not be opened: " + error);
        return;
    }
    const BattleRecord& opened = g_.recording.record;
    publish("host", opened.startStep, openMessage(headerText(opened)));
    caughtUp();
}

int OnlineBattle::pump(int waitMs) {
    int taken = 0;
    for (int wait = waitMs;; wait = 0) {
        auto verdict = stream_->next(wait);
        if (!verdict) return taken;
        ++taken;
        if (!verdict->accepted) {
            g_.print(verdict->reason);
            continue;
        }
        const net::EventEnvelope& e = verdict->event;
        auto m = parseMessage(e.content);
        if (!m) {
            g_.print("online: event for " + e.seat + " turned away: not a battle message");
            continue;
        }
        take(e, *m);
    }
}

void OnlineBattle::take(const net::EventEnvelope& e, const StreamMessage& m) {
    lastHeard_ = Clock::now();
    auto own = ownFrom_.find(e.seat);
    if (own != ownFrom_.end() && e.sequence >= own->second) return;  // what this screen sent, coming back
    const auto step = static_cast<std::int64_t>(e.step);
    std::int64_t& reached = horizon_.try_emplace(e.seat, kNoStep).first->second;
    reached = std::max(reached, m.kind == Kind::Reached ? step : step - 1);
    switch (m.kind) {
        case Kind::Open:
            if (e.seat != "host") g_.print("online: event for " + e.seat + " turned away: only the host opens the battle");
            else if (!opening_ && !(opening_ = openedRecord(m.text)))
                g_.print("online: the battle's opening on the stream is damaged");
            return;
        case Kind::Reached: return;
        case Kind::Input: {
            Remote r{e.seat, {}};
            r.entry.step = step;
            r.entry.event = m.text;
            if (phase_ == Phase::Waiting) heard_.push_back(std::move(r));
            else due_.push_back(std::move(r));
            return;
        }
        case Kind::HandOver:
        case Kind::End: {
            auto& said = theirHashes_[step];
            if (said.empty() && m.kind == Kind::HandOver && phase_ == Phase::Waiting) {
                Remote r{e.seat, {}};
                r.entry.step = step;
                r.entry.kind = RecordEntry::Kind::HandOver;
                r.entry.round = m.round;
                r.entry.colour = m.colour;
                r.entry.hash = m.hash;
                heard_.push_back(std::move(r));
            }
            said.emplace_back(e.seat, m.hash);
            compare(step);
            return;
        }
    }
}

// The battle as the stream holds it so far is played again at full speed up to its last
// hand-over, each hash checked; the input after that is played at its steps. Input for a colour
// whose turn it was not is left out, as it would be turned away live.
void OnlineBattle::catchUp() {
    trustSeats();
    while (pump(kQuietMs) > 0) {
    }
    heard_ = inPlayingOrder(std::move(heard_));
    BattleRecord record = *opening_;
    std::size_t handOvers = 0, upTo = 0;
    for (std::size_t i = 0; i < heard_.size(); ++i)
        if (heard_[i].entry.kind == RecordEntry::Kind::HandOver) {
            ++handOvers;
            upTo = i + 1;
        }
    std::string inTurn;
    for (std::size_t i = 0; i < upTo; ++i) {
        const Remote& r = heard_[i];
        if (r.entry.kind == RecordEntry::Kind::HandOver) inTurn = colourText(r.entry.colour);
        if (r.entry.kind == RecordEntry::Kind::Event && !inTurn.empty() && r.seat != inTurn)
            g_.print("online: event for " + r.seat + " turned away: it was " + inTurn + "'s turn");
        else
            record.entries.push_back(r.entry);
    }
    due_.insert(due_.begin(), heard_.begin() + static_cast<std::ptrdiff_t>(upTo), heard_.end());
    heard_.clear();
    phase_ = Phase::CatchingUp;
    show();
    auto session = std::make_shared<ReplaySession>(g_, std::move(record), ReplaySession::Purpose::Resume, handOvers);
    session->onDone = [this](ReplaySession&) { caughtUp(); };
    session->begin();
}

void OnlineBattle::caughtUp() {
    if (g_.recording.mismatch) {
        stop("the battle replayed from the stream goes differently from step " +
             std::to_string(g_.recording.mismatch->step) + " on");
        return;
    }
    for (const auto& [seat, chain] : chains_) ownFrom_[seat] = stream_->gate().lastSequence(seat) + 1;
    if (g_.recording.met > 0)
        g_.print("online: caught up with the stream at step " + std::to_string(g_.pf.clock.frame()) +
                 ", the same state as the others at each of its " + std::to_string(g_.recording.met) + " hand-overs");
    lastTurn_ = turn();
    diverting_ = false;  // a replay's own diversion ends with it
    phase_ = Phase::Playing;
    show();
    updateDiversion();
}

void OnlineBattle::playDue() {
    const std::int64_t now = g_.pf.clock.frame();
    while (!due_.empty() && due_.front().entry.step <= now) {
        Remote r = std::move(due_.front());
        due_.pop_front();
        if (!r.seat.empty() && r.seat != turn()) {
            g_.print("online: event for " + r.seat + " turned away: it is " + turn() + "'s turn");
            continue;
        }
        if (r.entry.step < now)
            g_.print("online: an event of step " + std::to_string(r.entry.step) + " came late, at step " +
                     std::to_string(now));
        playingRemote_ = true;
        g_.pf.input.play(r.entry.event);
        playingRemote_ = false;
    }
}

void OnlineBattle::noted(const RecordEntry& e) {
    if (phase_ != Phase::Playing) return;
    if (e.kind == RecordEntry::Kind::Event) {
        if (!playingRemote_ && holds(turn())) publish(turn(), e.step, inputMessage(e.event));
        return;
    }
    // The turn that ends: its player says how far it went, so the others can reach its end.
    if (holds(lastTurn_) && e.step - 1 > horizon(lastTurn_)) publish(lastTurn_, e.step - 1, reachedMessage());
    lastTurn_ = turn();
    lastReached_ = kNoStep;
    const bool end = e.kind == RecordEntry::Kind::End;
    labels_[e.step] = end ? "the end" : "the hand-over to " + colourText(e.colour);
    ownHashes_[e.step] = e.hash;
    if (!voice().empty()) publish(voice(), e.step, hashMessage(e));
    if (end) {
        phase_ = Phase::Over;
        endStep_ = e.step;
        endedAt_ = Clock::now();
    }
    compare(e.step);
    show();
    updateDiversion();
}

void OnlineBattle::compare(std::int64_t step) {
    auto own = ownHashes_.find(step);
    auto theirs = theirHashes_.find(step);
    if (own == ownHashes_.end() || theirs == theirHashes_.end()) return;
    const std::string where = "step " + std::to_string(step) + " (" + labels_[step] + ")";
    for (const auto& [seat, hash] : theirs->second) {
        if (hash != own->second) {
            g_.app.online.lastHashCheck = "step " + std::to_string(step) + ": differs from " + seat;
            stop("the battle went differently here and on " + seat + "'s screen at " + where);
            return;
        }
        g_.app.online.lastHashCheck = "step " + std::to_string(step) + ": agreed";
        g_.print("online: " + where + ": the same state as " + seat);
        endAgreed_ = endAgreed_ || step == endStep_;
    }
    theirs->second.clear();
}

void OnlineBattle::publish(const std::string& seat, std::int64_t step, const StreamMessage& m) {
    const std::string content = messageContent(m);
    auto chain = chains_.find(seat);
    if (content.empty() || chain == chains_.end()) return;
    std::int64_t& last = lastSent_.try_emplace(seat, kNoStep).first->second;
    if (m.kind == Kind::Reached && step <= last) return;  // said already
    last = std::max(last, step);
    outbox_.push_back({seat, step, content});
    flushOutbox();
}

// What could not be sent (the server away) goes out in order once it can.
void OnlineBattle::flushOutbox() {
    if (!outbox_.empty() && outboxWarned_ && (!setup_.link->connected() || msSince(lastTry_) < kRetryMs)) return;
    while (!outbox_.empty()) {
        lastTry_ = Clock::now();
        const Outgoing& o = outbox_.front();
        std::string error = stream_->publish(o.seat, chains_.at(o.seat), static_cast<std::uint64_t>(o.step), o.content);
        if (!error.empty()) {
            if (!outboxWarned_) g_.print("online: waiting to send " + o.seat + "'s input: " + error);
            outboxWarned_ = true;
            return;
        }
        outboxWarned_ = false;
        outbox_.pop_front();
    }
}

void OnlineBattle::stop(const std::string& why) {
    phase_ = Phase::Stopped;
    g_.print("online: " + why);
    g_.pf.setPaused(true);  // the battle's clock stands; a script goes on
    if (diverting_) g_.pf.input.setDiversion(nullptr);
    diverting_ = false;
    show();
}

void OnlineBattle::show() {
    static const char* const kNames[] = {"waiting", "catching up", "playing", "stopped", "over"};
    g_.app.online.battle = kNames[static_cast<int>(phase_)];
}

}  // namespace tarvoss::online
