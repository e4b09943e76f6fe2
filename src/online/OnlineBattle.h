// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A battle played between machines over its game's stream. Every client runs the same battle;
// only the input of a human seat crosses the network, published with its step as it happens,
// and every other client plays it at that step. A client may step the battle on only as far as
// the player in turn has said (their input, or a "reached" note every few steps), so all of
// them pass through the same states; at every hand-over and at the end each client publishes
// its state hash and compares the others' with its own. A client that comes in late, or comes
// back after losing its connection, replays what the stream holds at full speed and goes on;
// one that went its own way may throw its battle away and rebuild it from the stream the same
// way. A game may limit the time of a turn (TurnLimit): the host ends an absent player's turn,
// and with the host gone too (it said no word when the turn began, or the server's clock shows
// the turn run well past its time), the first online seat in colour order that is still there.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/GameStream.h"
#include "net/Lobby.h"
#include "net/SeatKeyChain.h"
#include "online/BackgroundJobs.h"
#include "online/RebuildDialog.h"
#include "online/StreamMessage.h"
#include "online/TurnClock.h"
#include "online/TurnLimit.h"
#include "battle/model/BattleRecord.h"

namespace tarvoss {
struct Game;
}

namespace tarvoss::online {

struct OnlineBattleSetup {
    net::NatsLink* link = nullptr;
    // Shared, holding its link: a look at the lobby still under way when the battle goes is
    // left to end by itself, never waited for.
    std::shared_ptr<net::Lobby> lobby;
    std::string game;
    std::vector<net::SeatTicket> tickets;  // the seats held here (and the host's own part); none: a spectator
    Colour watchAs = Colour::None;  // a spectator sees the battle as this colour does; None: with the fog off
    // The host opens the battle on its screen with this once every online seat is taken.
    std::function<bool(std::string* error)> openBattle;
    // How long a client waits for a player in turn who says nothing before it stops the battle
    // (with a turn limit, this long past the limit: the host should have ended the turn by then).
    int silentLimitMs = 120'000;
    // How long the battle may take to open (every online seat taken) before it is given up;
    // 0: as long as it takes, as on a screen where the player may close the game.
    int openingLimitMs = 0;
    // How long a held step waits for word before the frame goes on; 0 for a process that steps
    // many clients in turn, where one client's wait would hold up all the others.
    int waitSliceMs = 10;
    // Told of every input event from another screen as it is played here (for timing it).
    std::function<void(const std::string& seat, std::int64_t step)> remotePlayed;
};

class OnlineBattle {
public:
    enum class Phase { Waiting, CatchingUp, Playing, Stopped, Over };

    OnlineBattle(Game& g, OnlineBattleSetup setup);
    ~OnlineBattle();
    OnlineBattle(const OnlineBattle&) = delete;
    OnlineBattle& operator=(const OnlineBattle&) = delete;

    // Opens the stream and takes the game's steps from the next one on.
    bool start(std::string* error);
    Phase phase() const { return phase_; }
    // The battle has stopped here and the player is asked whether to rebuild it.
    bool offersRebuild() const { return dialog_ && dialog_->open(); }

    // Steps a remote player's input reaches the others at most this far behind when idle.
    static constexpr std::int64_t kReachedEverySteps = 6;
    // The host ends the turn of a player it has heard nothing from for this long (or for the
    // turn limit, when that is shorter) once the limit has run out.
    static constexpr int kAbsentMs = 10'000;

private:
    struct Remote {
        std::string seat;
        RecordEntry entry;
    };
    struct Outgoing {
        std::string seat;
        std::int64_t step;
        std::string content;
    };

    static std::vector<Remote> inPlayingOrder(std::vector<Remote> heard);
    bool openStream(std::string* error);  // a fresh reading of the game's stream, its seats trusted
    bool mayStep();
    void waitForOpening();
    bool endChecked();
    // What a waiting host reads of the lobby, off the frame: the game, and once every seat is
    // taken the seats' anchors and its own; the anchors alone when the stream asks to learn them.
    struct LobbyLook {
        std::optional<net::LobbyGame> game;
        std::map<int, std::string> seatAnchors;
        std::optional<std::string> hostAnchor;
    };
    BackgroundJobs& jobs();
    void lookAtLobby();
    void hostOpens(const LobbyLook& look);
    void trustSeats(const std::map<int, std::string>& seatAnchors, const std::optional<std::string>& hostAnchor);
    void relearnSeats();  // off the frame, for the stream
    int pump(int waitMs);  // how many messages came
    // keptAtMs: when the server kept the event, by its clock (the same on every screen).
    void take(const net::EventEnvelope& e, const StreamMessage& m, std::int64_t keptAtMs);
    void catchUp();
    void caughtUp();
    bool disagreedAt(std::int64_t step) const;  // the stream holds different hashes for the step
    void playDue();
    void noted(const RecordEntry& e);
    void compare(std::int64_t step);
    void publish(const std::string& seat, std::int64_t step, const StreamMessage& m);
    void flushOutbox();
    // divergedAt: the step this screen went its own way at, when it did; the rebuild is offered.
    void stop(const std::string& why, std::int64_t divergedAt = -1);
    void rebuild();
    bool inputIn(const std::string& colour, std::int64_t step);  // all of the colour's input of the step is here
    void keepTime();
    void endAbsentTurn(const std::string& colour);
    // The seat that ends the colour's absent turns here, when the host does not: "host", or an
    // online seat held here standing in for a host that is gone (rank: how many seats come
    // before it), or "" for none.
    std::string absentTurnEnder(const std::string& colour, int* rank) const;
    bool standsInForHost(const std::string& seat, const std::string& colour) const;
    bool ofHostScreen(const std::string& seat) const;  // "host", or a seat played at the host's screen
    // Where a turn began, as the stream tells it: a hand-over's first hash, or the battle's opening.
    struct TurnStart {
        std::int64_t step = 0;
        Colour colour = Colour::None;  // whose turn it is; None for the first, begun by the opening
        bool byHost = false;           // the host's screen said its word there
        std::int64_t keptAtMs = 0;     // when the server kept the first word of it
    };
    void noteTurnStart(const std::string& seat, std::int64_t step, Colour colour, std::int64_t keptAtMs);
    const TurnStart* turnStartBefore(std::int64_t step) const;  // of the turn going on at the step
    // The host's screen said its word when the turn going on at the step began (its hash at the
    // hand-over, or the opening).
    bool hostWasThereAt(std::int64_t step) const;
    // By the server's clock, the turn going on at the step had run past what a host still there
    // waits before ending it, with its player silent, when the server kept something at keptAtMs.
    bool turnOverdueAt(const std::string& colour, std::int64_t step, std::int64_t keptAtMs) const;
    void takeTimeUp(const std::string& seat, Colour ending, std::int64_t step, std::int64_t keptAtMs);
    void passedToComputer(Colour passed, std::int64_t began);
    std::string passingSpeaker(const std::string& colour, std::int64_t began) const;
    int silenceLimitMs() const;
    void updateDiversion();
    void trustSeats();
    void show();
    Colour onlooker() const;  // the colour this screen sees the battle as
    void drawOwnFog();
    void clearOwnFog();

    bool holds(const std::string& colour) const { return chains_.count(colour) > 0; }
    std::string turn() const;
    bool localInputAllowed() const;
    std::string voice() const;  // the seat this client speaks with outside its turns
    std::int64_t horizon(const std::string& seat) const;
    std::int64_t stepsAhead(const std::string& colour, std::int64_t now) const;  // what the next frame may play

    Game& g_;
    OnlineBattleSetup setup_;
    std::optional<net::LobbyGame> game_;
    std::unique_ptr<net::GameStream> stream_;
    std::map<std::string, net::SeatKeyChain> chains_;  // by seat: colours, and "host"
    Phase phase_ = Phase::Waiting;
    std::optional<BattleRecord> opening_;
    // What one run of the battle on this screen has heard, sent and compared: thrown away whole
    // when the battle is rebuilt from the stream.
    struct Run {
        std::vector<Remote> heard;  // the stream's events and hand-overs before the battle opened here
        std::deque<Remote> due;     // events to play at their steps
        std::deque<Outgoing> outbox;
        bool outboxWarned = false;  // the first of the outbox could not be sent
        std::chrono::steady_clock::time_point lastTry;
        // Per seat held here: the first number this run sends; what comes back from the stream
        // from there on is this screen's own.
        std::map<std::string, std::uint64_t> ownFrom;
        std::map<std::string, std::int64_t> horizon;   // per seat: the step up to which all its input is in
        std::map<std::string, std::int64_t> lastSent;  // per seat held here: the last step sent
        std::map<std::string, std::int64_t> lastSaid;  // per seat: the latest step of anything it sent
        std::map<std::string, std::chrono::steady_clock::time_point> heardFrom;
        std::map<std::int64_t, std::string> ownHashes;
        std::map<std::int64_t, std::vector<std::pair<std::string, std::string>>> theirHashes;
        std::map<std::int64_t, std::string> labels;  // "hand-over to Blue", "the end"
        std::string lastTurn;
        std::int64_t lastReached = -1;
        std::int64_t endStep = -1;
        bool endAgreed = false;
        std::chrono::steady_clock::time_point endedAt;
        TurnLimit turnLimit;
        std::int64_t timeUpSentFor = -1;  // the start of the turn this screen has ended last
        // Per colour: the turn (by the step it began at) that an end taken from the stream was
        // for, and the seat whose word it was; a second word for the same turn is passed over.
        std::map<std::string, std::pair<std::int64_t, std::string>> timeUpBy;
        // Every turn's start heard from the stream so far, by step. A host that was there when a
        // turn began keeps it to itself until the server's clock shows it would have ended it.
        std::map<std::int64_t, TurnStart> turnStarts;
        std::map<std::string, std::int64_t> keptAt;  // per seat: when the server kept its latest word
    };
    Run run_;
    bool playingRemote_ = false;
    bool diverting_ = false;
    bool fogDrawn_ = false;
    TurnClock turnClock_;
    std::unique_ptr<RebuildDialog> dialog_;
    bool rebuildAsked_ = false;
    bool streamRead_ = false;  // the host has read what the stream held when it started
    std::chrono::steady_clock::time_point lastHeard_, lastLobbyLook_, waitingSince_, turnSeenAt_;
    bool lookingAtLobby_ = false;
    // Last: the look in hand ends before the rest goes. Made for the first job (a waiting
    // host's look, seats learned again), so a screen that needs none starts no thread for it.
    std::unique_ptr<BackgroundJobs> jobs_;
};

}  // namespace tarvoss::online
