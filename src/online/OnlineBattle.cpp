// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/OnlineBattle.h"

#include <algorithm>
#include <iterator>

#include "game/Game.h"
#include "battle/rules/FogOfWar.h"
#include "game/RecordState.h"
#include "online/OnlinePlayer.h"
#include "platform/Translation.h"
#include "record/ProgressCover.h"
#include "record/ReplaySession.h"
#include "record/Resume.h"

namespace tarvoss::online {

namespace {

using Clock = std::chrono::steady_clock;
using Kind = StreamMessage::Kind;

constexpr int kQuietMs = 150;            // a catch-up has read the stream once it is this quiet
constexpr int kLobbyLookMs = 250;        // how often a waiting host looks whether every seat is taken
constexpr int kEndCheckMs = 5000;        // how long the end waits for the others' hashes
constexpr int kRetryMs = 500;            // what could not be sent is tried again this often
constexpr int kKeptAtGoingMs = 2000;     // how long a battle going awaits the server keeping its last events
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
                                        (events[next].entry.step == h.entry.step &&
                                         events[next].seat != colourName(h.entry.colour))))
            out.push_back(std::move(events[next++]));
        out.push_back(std::move(h));
    }
    for (; next < events.size(); ++next) out.push_back(std::move(events[next]));
    return out;
}

OnlineBattle::OnlineBattle(Game& g, OnlineBattleSetup setup)
    : g_(g),
      setup_(std::move(setup)),
      turnClock_(g) {}

OnlineBattle::~OnlineBattle() {
    // Events sent and not yet kept (the end's hash among them, or one waiting to be sent again)
    // are seen through a while before the stream goes: the other screens wait for them.
    if (stream_) stream_->waitUntilKept(kKeptAtGoingMs);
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
    game_ = game;
    if (!openStream(error)) return false;
    for (const net::SeatTicket& t : setup_.tickets) chains_.emplace(seatName(t.seat), net::SeatKeyChain(t.secret));
    g_.app.online.inBattle = true;
    lastLobbyLook_ = Clock::now() - std::chrono::milliseconds(kLobbyLookMs);
    g_.recording.onEntry = [this](const RecordEntry& e) { noted(e); };
    g_.pf.setStepGate([this] { return mayStep(); });
    g_.pf.setDrawHooks([this] { drawOwnFog(); }, [this] { clearOwnFog(); });
    show();
    return true;
}

bool OnlineBattle::openStream(std::string* error) {
    stream_ = std::make_unique<net::GameStream>(*setup_.link, *game_);
    stream_->relearnSeatsWith([this] { relearnSeats(); });
    if (!stream_->open(error)) return false;
    trustSeats();
    lastHeard_ = waitingSince_ = Clock::now();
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

// The lobby is read on the jobs' thread, so that an event held for a seat not known yet never
// holds the frame while it is looked up.
void OnlineBattle::relearnSeats() {
    jobs().run([this, lobby = setup_.lobby, name = setup_.game]() -> BackgroundJobs::Done {
        auto look = std::make_shared<LobbyLook>();
        look->seatAnchors = lobby->seatAnchors(name);
        look->hostAnchor = lobby->hostAnchor(name);
        return [this, look] {
            if (!stream_) return;
            trustSeats(look->seatAnchors, look->hostAnchor);
            stream_->seatsLearned();
        };
    });
}

void OnlineBattle::trustSeats() {
    trustSeats(setup_.lobby->seatAnchors(setup_.game), setup_.lobby->hostAnchor(setup_.game));
}

void OnlineBattle::trustSeats(const std::map<int, std::string>& seatAnchors,
                              const std::optional<std::string>& hostAnchor) {
    for (const auto& [seat, anchor] : seatAnchors) stream_->gate().trustSeat(seatName(seat), anchor);
    if (hostAnchor) stream_->gate().trustSeat("host", *hostAnchor);
}

std::string OnlineBattle::turn() const { return colourText(g_.battle.WhoseTurn); }

std::int64_t OnlineBattle::horizon(const std::string& seat) const {
    auto it = run_.horizon.find(seat);
    return it == run_.horizon.end() ? kNoStep : it->second;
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
    if (rebuildAsked_) rebuild();
    flushOutbox();
    if (jobs_) jobs_->collect(0);  // the seats learned, or a waiting host's look at the lobby
    pump(0);
    g_.app.online.stepsInHand = 0;
    switch (phase_) {
        case Phase::Waiting: waitForOpening(); return phase_ == Phase::Playing;
        case Phase::CatchingUp: keepTime(); return true;
        case Phase::Over: return endChecked();
        case Phase::Stopped: return false;
        case Phase::Playing: break;
    }
    playDue();
    std::string t = turn();
    const std::int64_t now = g_.pf.clock.frame();
    bool go = inputIn(t, now);
    if (!go) {
        pump(setup_.waitSliceMs);
        playDue();
        go = inputIn(t, now);
    }
    if (go) {
        keepTime();
        t = turn();
    } else {
        endAbsentTurn(t);
    }
    if (go && localInputAllowed() && now - run_.lastReached >= kReachedEverySteps) {
        publish(t, now, reachedMessage());
        run_.lastReached = now;
    }
    if (!holds(t)) g_.app.online.stepsInHand = stepsAhead(t, now);
    if (!go && phase_ == Phase::Playing && msSince(lastHeard_) > silenceLimitMs())
        stop("no word from " + t + " for " + std::to_string(silenceLimitMs() / 1000) + " s; the battle stops here");
    updateDiversion();
    return go;
}

// The steps the colour in turn has said it is past, and the one after them too when its input
// waits there: that input is played as the step's gate is reached, even where the step itself
// must still wait, so the frame that hears of it plays it instead of the frame after.
std::int64_t OnlineBattle::stepsAhead(const std::string& colour, std::int64_t now) const {
    const std::int64_t told = horizon(colour);
    const bool inputWaitsNext = !run_.due.empty() && run_.due.front().entry.step == told + 1;
    return std::max<std::int64_t>(0, told - now + (inputWaitsNext ? 1 : 0));
}

bool OnlineBattle::inputIn(const std::string& colour, std::int64_t step) {
    return g_.battle.colour(colour).player != "Human" || holds(colour) || horizon(colour) >= step ||
           run_.turnLimit.timeUpDue(g_, colourOrNone(colour));
}

int OnlineBattle::silenceLimitMs() const {
    return setup_.silentLimitMs + run_.turnLimit.seconds() * 1000;
}

// Every client ends a turn whose time is up at the same step, once all of its input is in.
void OnlineBattle::keepTime() {
    const std::int64_t began = run_.turnLimit.turnBegan(g_);
    if (auto passed = run_.turnLimit.keep(g_)) passedToComputer(*passed, began);
    turnClock_.show(phase_ == Phase::Playing ? run_.turnLimit.stepsLeft(g_) : std::nullopt);
}

void OnlineBattle::passedToComputer(Colour passed, std::int64_t began) {
    const std::string colour = colourText(passed);
    const std::string line = colour + " missed " + std::to_string(TurnLimit::kMissedTurnsForComputer) +
                             " turns in a row: the computer plays " + colour + " from now on";
    g_.print("online: " + line);
    // Said once in the game's chat when it happens (not again on a catch-up), through the
    // speaking screen's own chat of the battle, within its send limit like any line typed.
    const std::string speaker = passingSpeaker(colour, began);
    ChatBoard& board = g_.app.online.chat;
    if (!holds(speaker) || phase_ != Phase::Playing || !game_ || board.room != game_->name || !board.send) return;
    const std::string problem = board.send(line);
    if (!problem.empty()) g_.print("online: the chat line did not go out: " + problem);
}

// Who says it: the seat whose word ended the last turn missed (a stand-in's, with the host gone);
// for a turn the limit ended by itself, the host when it was there as the turn began, else the
// first seat that would stand in for it. Every screen names the same one.
std::string OnlineBattle::passingSpeaker(const std::string& colour, std::int64_t began) const {
    auto by = run_.timeUpBy.find(colour);
    if (by != run_.timeUpBy.end() && by->second.first == began) return by->second.second;
    if (hostWasThereAt(began + 1)) return "host";
    for (int seat = 0; seat < net::kSeats; ++seat)
        if (standsInForHost(seatName(seat), colour)) return seatName(seat);
    return "host";
}

// The host's part when the player in turn sits at another screen and has gone quiet: once the
// limit has run out, it names the step the turn ends at, the one after the last the player
// said anything of. Every client takes that word in the stream's order (takeTimeUp). Should
// the host be gone as well, the online seats stand in for it in colour order, each a further
// while past the limit, so that the first one still there does it. A host that was there when
// the turn began would end it first; a stand-in waits its while past the player's last word as
// well, and the server's clock then shows every screen that the host let it run past its time.
void OnlineBattle::endAbsentTurn(const std::string& colour) {
    if (!run_.turnLimit.on() || holds(colour) || g_.battle.colour(colour).player != "Human") return;
    int rank = 0;
    const std::string ender = absentTurnEnder(colour, &rank);
    if (ender.empty()) return;
    const std::int64_t began = run_.turnLimit.turnBegan(g_);
    if (run_.timeUpSentFor == began) return;
    const long limitMs = run_.turnLimit.seconds() * 1000L + static_cast<long>(rank) * kAbsentMs;
    const bool hostThere = ender != "host" && hostWasThereAt(began + 1);
    const long quietMs = hostThere ? static_cast<long>(rank + 1) * kAbsentMs : std::min<long>(limitMs, kAbsentMs);
    auto heard = run_.heardFrom.find(colour);
    const auto lastWord = heard == run_.heardFrom.end() ? turnSeenAt_ : std::max(turnSeenAt_, heard->second);
    if (msSince(turnSeenAt_) < limitMs || msSince(lastWord) < quietMs) return;
    // A step after the turn's first, so that its hand-over and the next have steps of their own.
    auto said = run_.lastSaid.find(colour);
    const std::int64_t step =
        std::max({said == run_.lastSaid.end() ? kNoStep : said->second + 1, g_.pf.clock.frame(), began + 1});
    run_.timeUpSentFor = began;
    g_.print("online: nothing from " + colour + " and the turn's time is up: its turn ends at step " +
             std::to_string(step) + (ender == "host" ? "" : " (" + ender + " stands in for the host)"));
    publish(ender, step, timeUpMessage(colourOrNone(colour)));
}

std::string OnlineBattle::absentTurnEnder(const std::string& colour, int* rank) const {
    *rank = 0;
    if (holds("host")) return "host";
    if (!game_) return "";
    for (int seat = 0; seat < net::kSeats; ++seat) {
        const std::string name = seatName(seat);
        if (!standsInForHost(name, colour)) continue;
        ++*rank;
        if (holds(name)) return name;
    }
    return "";
}

// An online seat other than the one whose turn ends: a player at a screen of their own.
bool OnlineBattle::standsInForHost(const std::string& seat, const std::string& colour) const {
    const int index = seatOfColour(seat);
    return game_ && index >= 0 && seat != colour && game_->seats[static_cast<std::size_t>(index)] == 'O';
}

// The host's screen speaks as "host", or as the first seat played there when it has one.
bool OnlineBattle::ofHostScreen(const std::string& seat) const {
    if (seat == "host") return true;
    const int index = seatOfColour(seat);
    return game_ && index >= 0 && game_->seats[static_cast<std::size_t>(index)] == 'H';
}

// A turn begins at the opening or a hand-over; the host's own word counts too, as it comes back.
void OnlineBattle::noteTurnStart(const std::string& seat, std::int64_t step, Colour colour, std::int64_t keptAtMs) {
    TurnStart& t = run_.turnStarts.try_emplace(step, TurnStart{step, colour, false, keptAtMs}).first->second;
    t.byHost = t.byHost || ofHostScreen(seat);
}

// The turn going on at the step began at the last start before it.
const OnlineBattle::TurnStart* OnlineBattle::turnStartBefore(std::int64_t step) const {
    auto after = run_.turnStarts.lower_bound(step);
    return after == run_.turnStarts.begin() ? nullptr : &std::prev(after)->second;
}

bool OnlineBattle::hostWasThereAt(std::int64_t step) const {
    const TurnStart* t = turnStartBefore(step);
    return t && t->byHost;
}

// A host there ends the turn once the limit has run out and the player has been silent for
// kAbsentMs. A turn still going half that while past its limit, its player silent as long,
// shows the host gone as well.
bool OnlineBattle::turnOverdueAt(const std::string& colour, std::int64_t step, std::int64_t keptAtMs) const {
    const TurnStart* t = turnStartBefore(step);
    if (!t || keptAtMs <= 0 || t->keptAtMs <= 0) return false;  // a server that keeps no time
    auto said = run_.keptAt.find(colour);
    const std::int64_t lastWord = said == run_.keptAt.end() ? 0 : said->second;
    return keptAtMs - t->keptAtMs >= run_.turnLimit.seconds() * 1000L + kAbsentMs / 2 &&
           keptAtMs - lastWord >= kAbsentMs;
}

// The end of an absent player's turn holds unless the stream had something of that player's at
// that step or later before it, or already ended that turn: every client judges it alike, in
// the stream's order. A stand-in's holds where the host's screen, as the stream had it, said
// nothing when the turn began, or where the server's clock shows the turn run past the time a
// host still there would have ended it: a present host alone ends turns, and no other player
// can cut an opponent's turn short. The word is for the turn going on at the step it names and
// names no step past that turn's limit.
void OnlineBattle::takeTimeUp(const std::string& seat, Colour ending, std::int64_t step, std::int64_t keptAtMs) {
    const std::string colour = colourText(ending);  // its seat's name
    if (seat != "host" && !standsInForHost(seat, colour)) {
        g_.print("online: event for " + seat + " turned away: only the host ends another player's turn");
        return;
    }
    const TurnStart* turn = turnStartBefore(step);
    if (!run_.turnLimit.on() || !turn || (turn->colour != Colour::None && turn->colour != ending)) {
        g_.print("online: event for " + seat + " turned away: it ends no timed turn of " + colour + "'s");
        return;
    }
    if (seat != "host" && turn->byHost && !turnOverdueAt(colour, step, keptAtMs)) {
        g_.print("online: event for " + seat + " turned away: the host was there when " + colour +
                 "'s turn began, and only the host ends it");
        return;
    }
    const std::int64_t began = turn->step;
    if (step > began + run_.turnLimit.limitSteps()) {
        step = began + run_.turnLimit.limitSteps();
        g_.print("online: " + seat + "'s end of " + colour + "'s turn named a step past the turn's limit; it ends at step " +
                 std::to_string(step));
    }
    auto said = run_.lastSaid.find(colour);
    if (said != run_.lastSaid.end() && said->second >= step) {
        const std::string sender = seat == "host" ? "the host" : seat;
        g_.print("online: " + sender + "'s end of " + colour + "'s turn at step " + std::to_string(step) +
                 " came after " + colour + " had gone on; it is passed over");
        return;
    }
    auto ended = run_.timeUpBy.find(colour);
    if (ended != run_.timeUpBy.end() && ended->second.first == began) {
        g_.print("online: " + seat + "'s end of " + colour + "'s turn at step " + std::to_string(step) +
                 " came after that turn had been ended; it is passed over");
        return;
    }
    run_.timeUpBy[colour] = {began, seat};
    run_.horizon[colour] = std::max(horizon(colour), step - 1);
    run_.turnLimit.timeUpAt(ending, began, step);
    if (holds(colour) && phase_ == Phase::Playing && g_.pf.clock.frame() > step)
        stop(colour + "'s turn ended at step " + std::to_string(step) + " on the other screens, while this one went on",
             step);
}

// The battle has ended here: the steps wait a little for another screen's hash of the end, so
// that the end is checked too before anyone leaves.
bool OnlineBattle::endChecked() {
    if (run_.endAgreed || msSince(run_.endedAt) > kEndCheckMs || voice().empty()) return true;
    pump(setup_.waitSliceMs);
    return run_.endAgreed;
}

void OnlineBattle::waitForOpening() {
    if (!opening_ && holds("host") && !streamRead_) {
        // A host that comes back finds its battle on the stream instead of opening another.
        while (pump(kQuietMs) > 0) {
        }
        streamRead_ = true;
    }
    if (opening_) {
        catchUp();
        return;
    }
    if (holds("host") && !lookingAtLobby_ && msSince(lastLobbyLook_) >= kLobbyLookMs) lookAtLobby();
    if (jobs_) jobs_->collect(0);  // the look that has come back opens the battle, once it may
    if (phase_ != Phase::Waiting) {
        if (jobs_ && !jobs_->busy()) jobs_.reset();  // its thread is needed no more
        return;
    }
    pump(setup_.waitSliceMs);
    const int limit = setup_.openingLimitMs;
    if (phase_ == Phase::Waiting && limit > 0 && msSince(waitingSince_) > limit)
        stop("the battle has not opened in " + std::to_string(limit / 1000) + " s; it is given up here");
}

// Started when a job first needs it: most screens never read the lobby off the frame.
BackgroundJobs& OnlineBattle::jobs() {
    if (!jobs_) jobs_ = std::make_unique<BackgroundJobs>(BackgroundJobs::AtEnd::LeaveJobBehind);
    return *jobs_;
}

// The lobby is read on the jobs' thread: the frame never waits on the network for it.
void OnlineBattle::lookAtLobby() {
    lookingAtLobby_ = true;
    jobs().run([this, lobby = setup_.lobby, name = setup_.game]() -> BackgroundJobs::Done {
        auto look = std::make_shared<LobbyLook>();
        look->game = lobby->game(name);
        if (look->game && look->game->freeSeats() == 0) {
            look->seatAnchors = lobby->seatAnchors(name);
            look->hostAnchor = lobby->hostAnchor(name);
        }
        return [this, look] {
            lookingAtLobby_ = false;
            lastLobbyLook_ = Clock::now();
            if (phase_ == Phase::Waiting && !opening_) hostOpens(*look);
        };
    });
}

// Once every online seat is taken the host opens the battle, and its opening goes out first.
void OnlineBattle::hostOpens(const LobbyLook& look) {
    const std::optional<net::LobbyGame>& game = look.game;
    if (!game) {
        stop("the game has gone from the lobby");
        return;
    }
    if (game->freeSeats() > 0) return;
    // A player who has just joined may not have left the seat's anchor yet.
    const auto played = std::count_if(game->seats.begin(), game->seats.end(), [](char c) { return c == 'H' || c == 'O'; });
    if (static_cast<long>(look.seatAnchors.size()) < played) return;
    lastHeard_ = Clock::now();
    trustSeats(look.seatAnchors, look.hostAnchor);
    std::string error;
    if (!setup_.openBattle(&error)) {
        stop("the battle could not be opened: " + error);
        return;
    }
    const BattleRecord& opened = g_.recording.record;
    run_.turnLimit.setSeconds(game->turnLimitSeconds);
    publish("host", opened.startStep, openMessage(headerText(opened), game->turnLimitSeconds));
    caughtUp();
}

int OnlineBattle::pump(int waitMs) {
    int taken = 0;
    for (int wait = waitMs;; wait = 0) {
        auto verdict = stream_->next(wait);
        if (!verdict) return taken;
        ++taken;
        if (!verdict->accepted) {
            if (!verdict->reason.empty()) g_.print(verdict->reason);  // empty: held for a seat not known yet, or a resend's later copy
            continue;
        }
        const net::EventEnvelope& e = verdict->event;
        auto m = parseMessage(e.content);
        if (!m) {
            g_.print("online: event for " + e.seat + " turned away: not a battle message");
            continue;
        }
        take(e, *m, verdict->keptAtMs);
    }
}

void OnlineBattle::take(const net::EventEnvelope& e, const StreamMessage& m, std::int64_t keptAtMs) {
    lastHeard_ = run_.heardFrom[e.seat] = Clock::now();
    const auto step = static_cast<std::int64_t>(e.step);
    // Judged in the stream's order on every screen, the host's own too.
    if (m.kind == Kind::TimeUp) takeTimeUp(e.seat, m.colour, step, keptAtMs);
    std::int64_t& kept = run_.keptAt[e.seat];
    kept = std::max(kept, keptAtMs);
    if (m.kind == Kind::TimeUp) return;
    std::int64_t& said = run_.lastSaid.try_emplace(e.seat, kNoStep).first->second;
    said = std::max(said, step);
    if (m.kind == Kind::HandOver) noteTurnStart(e.seat, step, m.colour, keptAtMs);
    if (m.kind == Kind::Open && e.seat == "host") noteTurnStart(e.seat, step, Colour::None, keptAtMs);
    auto own = run_.ownFrom.find(e.seat);
    if (own != run_.ownFrom.end() && e.sequence >= own->second) return;  // what this screen sent, coming back
    std::int64_t& reached = run_.horizon.try_emplace(e.seat, kNoStep).first->second;
    reached = std::max(reached, m.kind == Kind::Reached ? step : step - 1);
    switch (m.kind) {
        case Kind::Open:
            if (e.seat != "host") g_.print("online: event for " + e.seat + " turned away: only the host opens the battle");
            else if (!opening_ && !(opening_ = openedRecord(m.text)))
                g_.print("online: the battle's opening on the stream is damaged");
            else if (opening_) run_.turnLimit.setSeconds(m.turnLimitSeconds);
            return;
        case Kind::Reached: return;
        case Kind::Input: {
            Remote r{e.seat, {}};
            r.entry.step = step;
            r.entry.event = m.text;
            if (phase_ == Phase::Waiting) run_.heard.push_back(std::move(r));
            else run_.due.push_back(std::move(r));
            return;
        }
        case Kind::TimeUp: return;
        case Kind::HandOver:
        case Kind::End: {
            auto& said = run_.theirHashes[step];
            if (said.empty() && m.kind == Kind::HandOver && phase_ == Phase::Waiting) {
                Remote r{e.seat, {}};
                r.entry.step = step;
                r.entry.kind = RecordEntry::Kind::HandOver;
                r.entry.round = m.round;
                r.entry.colour = m.colour;
                r.entry.hash = m.hash;
                run_.heard.push_back(std::move(r));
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
    stream_->seatsLearned();  // what was held for a seat not known yet is judged before the replay
    for (;;) {
        while (pump(kQuietMs) > 0) {
        }
        if (!jobs_ || !jobs_->busy()) break;
        jobs_->collect(kQuietMs);  // the seats being learned: what was held for them comes before the replay
    }
    run_.heard = inPlayingOrder(std::move(run_.heard));
    BattleRecord record = *opening_;
    std::size_t handOvers = 0, upTo = 0;
    for (std::size_t i = 0; i < run_.heard.size(); ++i)
        if (run_.heard[i].entry.kind == RecordEntry::Kind::HandOver) {
            ++handOvers;
            upTo = i + 1;
        }
    std::string inTurn;
    for (std::size_t i = 0; i < upTo; ++i) {
        Remote& r = run_.heard[i];
        if (r.entry.kind == RecordEntry::Kind::HandOver) inTurn = colourText(r.entry.colour);
        if (r.entry.kind == RecordEntry::Kind::HandOver && disagreedAt(r.entry.step)) {
            // The battle stopped there for its screens; what the stream holds decides.
            g_.print("online: the screens disagreed at step " + std::to_string(r.entry.step) +
                     "; the battle is played from the stream past it");
            r.entry.hash.clear();
        }
        if (r.entry.kind == RecordEntry::Kind::Event && !inTurn.empty() && r.seat != inTurn)
            g_.print("online: event for " + r.seat + " turned away: it was " + inTurn + "'s turn");
        else
            record.entries.push_back(r.entry);
    }
    run_.due.insert(run_.due.begin(), run_.heard.begin() + static_cast<std::ptrdiff_t>(upTo), run_.heard.end());
    run_.heard.clear();
    phase_ = Phase::CatchingUp;
    show();
    auto session = std::make_shared<ReplaySession>(g_, std::move(record), ReplaySession::Purpose::Resume, handOvers);
    std::shared_ptr<ProgressCover> cover;
    if (handOvers > 0) {  // something to play through: the battle shows once it is there
        cover = std::make_shared<ProgressCover>(makeProgressCover(g_, tv::tr("Catching up with the battle")));
        session->onBetweenFrames = [cover](ReplaySession& s) { showProgress(*cover, s.progress()); };
    }
    session->onDone = [this, cover](ReplaySession&) {
        if (cover) cover->layer->removeSelf();
        caughtUp();
    };
    session->begin();
}

bool OnlineBattle::disagreedAt(std::int64_t step) const {
    auto said = run_.theirHashes.find(step);
    if (said == run_.theirHashes.end()) return false;
    return std::any_of(said->second.begin(), said->second.end(),
                       [&](const auto& seatHash) { return seatHash.second != said->second.front().second; });
}

void OnlineBattle::caughtUp() {
    if (g_.recording.mismatch) {
        const std::int64_t step = g_.recording.mismatch->step;
        stop("the battle replayed from the stream goes differently from step " + std::to_string(step) + " on", step);
        return;
    }
    turnSeenAt_ = Clock::now();
    for (const auto& [seat, chain] : chains_) run_.ownFrom[seat] = stream_->gate().lastSequence(seat) + 1;
    if (g_.recording.met > 0)
        g_.print("online: caught up with the stream at step " + std::to_string(g_.pf.clock.frame()) +
                 ", the same state as the others at each of its " + std::to_string(g_.recording.met) + " hand-overs");
    run_.lastTurn = turn();
    diverting_ = false;  // a replay's own diversion ends with it
    phase_ = Phase::Playing;
    show();
    updateDiversion();
}

void OnlineBattle::playDue() {
    const std::int64_t now = g_.pf.clock.frame();
    while (!run_.due.empty() && run_.due.front().entry.step <= now) {
        Remote r = std::move(run_.due.front());
        run_.due.pop_front();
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
        if (setup_.remotePlayed) setup_.remotePlayed(r.seat, r.entry.step);
    }
}

void OnlineBattle::noted(const RecordEntry& e) {
    if (e.kind != RecordEntry::Kind::Event) {
        run_.turnLimit.handedOver(e);
        turnSeenAt_ = Clock::now();
    }
    if (phase_ != Phase::Playing) return;
    if (e.kind == RecordEntry::Kind::Event) {
        if (!playingRemote_ && holds(turn())) publish(turn(), e.step, inputMessage(e.event));
        return;
    }
    // The turn that ends: its player says how far it went, so the others can reach its end (one
    // the turn's time ended between frames too: nothing more of that colour comes at its step).
    if (holds(run_.lastTurn) && e.step > horizon(run_.lastTurn)) publish(run_.lastTurn, e.step, reachedMessage());
    run_.lastTurn = turn();
    run_.lastReached = kNoStep;
    const bool end = e.kind == RecordEntry::Kind::End;
    run_.labels[e.step] = end ? "the end" : "the hand-over to " + colourText(e.colour);
    run_.ownHashes[e.step] = e.hash;
    if (!voice().empty()) publish(voice(), e.step, hashMessage(e));
    if (end) {
        turnClock_.hide();
        phase_ = Phase::Over;
        run_.endStep = e.step;
        run_.endedAt = Clock::now();
    }
    compare(e.step);
    show();
    updateDiversion();
}

void OnlineBattle::compare(std::int64_t step) {
    auto own = run_.ownHashes.find(step);
    auto theirs = run_.theirHashes.find(step);
    if (own == run_.ownHashes.end() || theirs == run_.theirHashes.end()) return;
    const std::string where = "step " + std::to_string(step) + " (" + run_.labels[step] + ")";
    for (const auto& [seat, hash] : theirs->second) {
        if (hash != own->second) {
            g_.app.online.lastHashCheck = "step " + std::to_string(step) + ": differs from " + seat;
            stop("the battle went differently here and on " + seat + "'s screen at " + where, step);
            return;
        }
        g_.app.online.lastHashCheck = "step " + std::to_string(step) + ": agreed";
        g_.print("online: " + where + ": the same state as " + seat);
        run_.endAgreed = run_.endAgreed || step == run_.endStep;
    }
    theirs->second.clear();
}

void OnlineBattle::publish(const std::string& seat, std::int64_t step, const StreamMessage& m) {
    const std::string content = messageContent(m);
    auto chain = chains_.find(seat);
    if (content.empty() || chain == chains_.end()) return;
    std::int64_t& last = run_.lastSent.try_emplace(seat, kNoStep).first->second;
    if (m.kind == Kind::Reached && step <= last) return;  // said already
    last = std::max(last, step);
    run_.outbox.push_back({seat, step, content});
    flushOutbox();
}

// What could not be sent (the server away) goes out in order once it can.
void OnlineBattle::flushOutbox() {
    if (!run_.outbox.empty() && run_.outboxWarned && (!setup_.link->connected() || msSince(run_.lastTry) < kRetryMs)) return;
    while (!run_.outbox.empty()) {
        run_.lastTry = Clock::now();
        const Outgoing& o = run_.outbox.front();
        std::string error = stream_->publish(o.seat, chains_.at(o.seat), static_cast<std::uint64_t>(o.step), o.content);
        if (!error.empty()) {
            if (!run_.outboxWarned) g_.print("online: waiting to send " + o.seat + "'s input: " + error);
            run_.outboxWarned = true;
            return;
        }
        run_.outboxWarned = false;
        run_.outbox.pop_front();
    }
}

void OnlineBattle::stop(const std::string& why, std::int64_t divergedAt) {
    phase_ = Phase::Stopped;
    g_.print("online: " + why);
    g_.pf.setPaused(true);  // the battle's clock stands; a script goes on
    if (diverting_) g_.pf.input.setDiversion(nullptr);
    diverting_ = false;
    show();
    if (divergedAt == kNoStep) return;
    // The answer comes while a tap or key is being handled: the rebuild is done at the next
    // step's gate, which the clock, going again, reaches.
    dialog_ = std::make_unique<RebuildDialog>(g_, divergedAt, [this] {
        rebuildAsked_ = true;
        g_.pf.setPaused(false);
    });
}

// The battle on this screen is thrown away and played again from the stream's start, as a
// client that comes back does; then it goes on live. What was waiting to be sent came from
// the battle thrown away and goes with it.
void OnlineBattle::rebuild() {
    rebuildAsked_ = false;
    dialog_.reset();
    g_.print("online: rebuilding the battle from the stream");
    discardBattle(g_);
    const int limit = run_.turnLimit.seconds();
    run_ = Run{};
    run_.turnLimit.setSeconds(limit);
    turnClock_.hide();  // shown again over the battle rebuilt
    std::string error;
    if (!openStream(&error)) {
        stop("the stream could not be read again: " + error);
        return;
    }
    phase_ = Phase::Waiting;  // with the opening known, straight to the catch-up
    show();
}

void OnlineBattle::show() {
    static const char* const kNames[] = {"waiting", "catching up", "playing", "stopped", "over"};
    g_.app.online.battle = kNames[static_cast<int>(phase_)];
}

}  // namespace tarvoss::online
