// SPDX-License-Identifier: GPL-3.0-or-later
// Online battles between clients in one test against a real server: input that is not a
// seat's own is turned away by everyone, a client that goes differently is caught at the next
// hand-over, a client killed mid-turn comes back and agrees again, a server restart loses
// nothing, a screen left behind catches up, and a stand-in computer plays a seat as a player would.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "ai/StandIn.h"
#include "battle/turns/WatchComputer.h"
#include "net/GameStream.h"
#include "online/OnlineBattleFixture.h"
#include "online/StreamMessage.h"
#include "record/Recorder.h"
#include "game/RecordState.h"

using tarvoss::online::OnlineBattle;

class OnlineDuel : public OnlineBattleTest {
protected:
    // Red hosts, Blue joins; both open the battle, in Red's turn.
    void SetUp() override {
        OnlineBattleTest::SetUp();
        if (IsSkipped()) return;
        red_ = &host();
        blue_ = &join(1);
        start(*red_);
        start(*blue_);
        ASSERT_TRUE(stepUntil([&] { return playing(*red_) && playing(*blue_); }));
    }
    OnlineClient* red_ = nullptr;
    OnlineClient* blue_ = nullptr;

    // Red moves a tank and ends its turn; true once both screens agreed on the hand-over.
    bool redPlaysATurn(OnlineClient& red, OnlineClient& blue) {
        EXPECT_TRUE(red.game->script("wait 300\ndragunit 1 100 40\nwait 2000\n")) << red.game->error();
        red.game->tap("turnSymbol");
        return stepUntil([&] { return red.sees("(the hand-over to Blue): the same state as Blue") &&
                                      blue.sees("(the hand-over to Blue): the same state as Red"); });
    }
};

TEST_F(OnlineDuel, EventsThatAreNotTheSeatsOwnAreTurnedAwayByEveryone) {
    OnlineClient& red = *red_;
    OnlineClient& blue = *blue_;

    // Someone holding Blue's secret seals input for Red with it, and sends Blue's input in Red's turn.
    auto intruder = connect();
    tarvoss::net::GameStream stream(*intruder, *red.lobby->game(kGame));
    std::string error;
    ASSERT_TRUE(stream.open(&error)) << error;
    const tarvoss::net::SeatKeyChain blueKeys(blue.tickets[0].secret);
    const auto step = static_cast<std::uint64_t>(red.g().pf.clock.frame() + 30);
    EXPECT_EQ(stream.publish("Red", blueKeys, step, "input touch began 427 240"), "");
    EXPECT_EQ(stream.publish("Blue", blueKeys, step, "input touch began 427 240"), "");

    EXPECT_TRUE(stepUntil([&] { return red.sees("event for Red turned away: wrong code") &&
                                       blue.sees("event for Red turned away: wrong code") &&
                                       red.sees("event for Blue turned away: it is Red's turn"); }));
    // Neither reached the battle: the two screens still agree.
    EXPECT_TRUE(redPlaysATurn(red, blue));
}

TEST_F(OnlineDuel, AClientThatGoesDifferentlyIsCaughtAtTheNextHandOver) {
    OnlineClient& red = *red_;
    OnlineClient& blue = *blue_;
    blue.g().battle.colour("Green").money += 100;  // as a fault on Blue's machine would

    red.game->tap("turnSymbol");
    ASSERT_TRUE(stepUntil([&] {
        return red.battle->phase() == OnlineBattle::Phase::Stopped && blue.battle->phase() == OnlineBattle::Phase::Stopped;
    }));
    auto handedOver = tarvoss::parseRecord(tarvoss::recordTextNow(red.g())).record;
    ASSERT_TRUE(handedOver && handedOver->handOvers() == 1);
    const std::string step = std::to_string(handedOver->entries.back().step);
    EXPECT_TRUE(red.sees("went differently here and on Blue's screen at step " + step + " (the hand-over to Blue)"));
    EXPECT_TRUE(blue.sees("went differently here and on Red's screen at step " + step + " (the hand-over to Blue)"));
    EXPECT_EQ(red.g().app.online.lastHashCheck, "step " + step + ": differs from Blue");
    EXPECT_TRUE(red.g().pf.paused());
    EXPECT_EQ(red.g().app.online.battle, "stopped");
}

// The stopped battle offers to rebuild itself from the stream on both screens; rebuilt, the two
// play on and agree again.
TEST_F(OnlineDuel, ScreensThatWentDifferentlyRebuildFromTheStreamAndAgreeAgain) {
    OnlineClient& red = *red_;
    OnlineClient& blue = *blue_;
    ASSERT_TRUE(redPlaysATurn(red, blue));
    ASSERT_TRUE(stepUntil([&] { return turnOf(blue, "Blue"); }));
    blue.g().battle.colour("Green").money += 100;  // as a fault on Blue's machine would
    blue.game->tap("turnSymbol");
    ASSERT_TRUE(stepUntil([&] { return red.battle->offersRebuild() && blue.battle->offersRebuild(); }));

    blue.game->tap("onlineRebuild");
    ASSERT_TRUE(red.game->script("key enter\n")) << red.game->error();
    ASSERT_TRUE(stepUntil([&] { return playing(red) && playing(blue) && turnOf(red, "Red") && turnOf(blue, "Red"); }));
    EXPECT_TRUE(blue.sees("the screens disagreed at step"));
    EXPECT_EQ(blue.g().battle.colour("Green").money, red.g().battle.colour("Green").money);
    EXPECT_FALSE(blue.g().pf.paused());
    EXPECT_TRUE(redPlaysATurn(red, blue));
}

TEST_F(OnlineDuel, AClientKilledMidTurnComesBackAndAgreesAgain) {
    OnlineClient& red = *red_;
    OnlineClient* blue = blue_;
    ASSERT_TRUE(redPlaysATurn(red, *blue));
    ASSERT_TRUE(stepUntil([&] { return turnOf(*blue, "Blue") && blue->g().pf.clock.frame() > red.g().pf.clock.frame(); }));
    ASSERT_TRUE(blue->game->script("wait 500\ndragunit 2 60 60\nwait 1500\n")) << blue->game->error();

    const auto tickets = blue->tickets;
    const auto killedAt = blue->g().pf.clock.frame();
    clients_.erase(clients_.begin() + 1);  // gone without a word
    OnlineClient& back = rejoin(tickets);
    start(back);
    ASSERT_TRUE(stepUntil([&] { return playing(back) && back.g().pf.clock.frame() >= killedAt + 1; }));
    EXPECT_TRUE(back.sees("caught up with the stream at step"));
    EXPECT_EQ(back.g().battle.WhoseTurn, tarvoss::Colour::Blue);
    back.game->tap("turnSymbol");
    EXPECT_TRUE(stepUntil([&] { return red.sees("(the hand-over to Red): the same state as Blue") &&
                                       back.sees("(the hand-over to Red): the same state as Red"); }));
}

// The host comes back to the battle on the stream; it does not open another.
TEST_F(OnlineDuel, AHostKilledMidGameComesBackToItsBattle) {
    ASSERT_TRUE(redPlaysATurn(*red_, *blue_));
    const auto tickets = red_->tickets;
    ASSERT_EQ(tickets.size(), 2u);  // the host's part and Red's
    clients_.erase(clients_.begin());
    OnlineClient& blue = *blue_;
    OnlineClient& back = rejoin(tickets);
    start(back);
    ASSERT_TRUE(stepUntil([&] { return playing(back); }));
    EXPECT_TRUE(back.sees("caught up with the stream at step"));
    blue.game->tap("turnSymbol");
    EXPECT_TRUE(stepUntil([&] { return back.sees("(the hand-over to Red): the same state as Blue") &&
                                       blue.sees("(the hand-over to Red): the same state as Red"); }));
}

TEST_F(OnlineDuel, AServerRestartMidGameLosesNothing) {
    OnlineClient& red = *red_;
    OnlineClient& blue = *blue_;
    ASSERT_TRUE(red.game->script("wait 300\ndragunit 1 100 40\n")) << red.game->error();
    restartServer();  // the same store, so the games are still there
    ASSERT_TRUE(red.game->script("wait 2000\n")) << red.game->error();
    red.game->tap("turnSymbol");
    EXPECT_TRUE(stepUntil([&] { return red.sees("(the hand-over to Blue): the same state as Blue") &&
                                       blue.sees("(the hand-over to Blue): the same state as Red"); },
                          20000));
    EXPECT_TRUE(red.lobby->game(kGame));
}

// A screen that waited for the player in turn must not stay behind them for the rest of the
// turn: the window runs the steps it has been told of in its next frame.
TEST_F(OnlineDuel, AScreenLeftBehindPlaysWhatItWasToldOfAtOnce) {
    OnlineClient& red = *red_;
    OnlineClient& blue = *blue_;
    for (int i = 0; i < 40; ++i) red.game->pf().stepFrame();  // Blue's screen is held up meanwhile
    const auto redAt = red.g().pf.clock.frame();
    // Blue hears how far Red got, stepping as it hears.
    const tarvoss::OnlineStatus& online = blue.g().app.online;
    for (int i = 0; i < 3000 && blue.g().pf.clock.frame() + online.stepsInHand < redAt - OnlineBattle::kReachedEverySteps;
         ++i)
        blue.game->pf().stepFrame();
    const auto behind = online.stepsInHand;
    ASSERT_GT(behind, 0);
    EXPECT_EQ(red.g().app.online.stepsInHand, 0);  // the player in turn is behind nobody

    // One frame of Blue's window, with the steps it asks for, takes it as far as it was told.
    const int steps = tarvoss::stepsPerFrameWanted(blue.g(), 1);
    EXPECT_EQ(steps, 1 + behind);
    const auto told = blue.g().pf.clock.frame() + behind;
    for (int i = 0; i < steps; ++i) blue.game->pf().stepFrame();
    EXPECT_GE(blue.g().pf.clock.frame(), told);
    EXPECT_TRUE(redPlaysATurn(red, blue));
}

// Input that waits right past the steps a screen was told of is played in the frame that hears
// of it, not left to the frame after: the steps that frame asks for reach the gate of its step.
TEST_F(OnlineDuel, TheFrameThatHearsOfInputPlaysIt) {
    OnlineClient& red = *red_;
    OnlineClient& blue = *blue_;
    for (int i = 0; i < 40; ++i) red.game->pf().stepFrame();  // Blue's screen is held up meanwhile
    // Red's next input, for the step Red's screen is at, sent as that screen would send it:
    // nothing told of Red's steps goes past the one before it.
    const auto at = red.g().pf.clock.frame();
    auto sender = connect();
    tarvoss::net::GameStream stream(*sender, *red.lobby->game(kGame));
    std::string error;
    ASSERT_TRUE(stream.open(&error)) << error;
    stream.gate().trustSeat("Red", red.lobby->seatAnchors(kGame).at(0));
    while (stream.next(300)) {
    }
    ASSERT_GT(stream.gate().lastSequence("Red"), 0u);
    const tarvoss::net::SeatKeyChain redKeys(red.tickets.at(1).secret);
    const std::string input = tarvoss::online::messageContent(tarvoss::online::inputMessage("touch began 427 240"));
    ASSERT_EQ(stream.publish("Red", redKeys, static_cast<std::uint64_t>(at), input), "");
    ASSERT_TRUE(stream.waitUntilKept(5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // in Blue's connection by now

    blue.game->pf().stepFrame();  // the step whose gate hears of it
    ASSERT_LT(blue.g().pf.clock.frame(), at);
    // The rest of that frame: the steps it asks for after that one.
    const auto more = blue.g().app.online.stepsInHand;
    for (std::int64_t i = 0; i < more; ++i) blue.game->pf().stepFrame();
    EXPECT_EQ(blue.played, std::vector<std::int64_t>{at});
}

// Nobody at Red's screen: the stand-in computer plays the seat through its controls. What it
// does reaches Blue as a player's input would, and it only reads the battle, so both agree.
TEST_F(OnlineDuel, AStandInComputerPlaysItsSeatAsAPlayerWould) {
    OnlineClient& red = *red_;
    OnlineClient& blue = *blue_;
    auto positions = [](const OnlineClient& c) {
        std::vector<std::pair<float, float>> out;
        for (const auto& u : c.g().battle.tankObjects)
            if (u && u->view && u->colour == tarvoss::Colour::Red) out.emplace_back(u->x(), u->y());
        return out;
    };
    const auto before = positions(blue);
    tarvoss::StandIn standIn({"Red"});
    int given = 0;
    for (int i = 0; i < 20000 && !turnOf(blue, "Blue"); ++i) {
        given += standIn.betweenFrames(red.g());
        red.game->pf().stepFrame();
        blue.game->pf().stepFrame();
    }
    EXPECT_TRUE(turnOf(red, "Blue"));  // it ended the turn
    EXPECT_GT(given, 10);
    EXPECT_TRUE(stepUntil([&] { return red.sees("(the hand-over to Blue): the same state as Blue") &&
                                       blue.sees("(the hand-over to Blue): the same state as Red"); }));
    EXPECT_NE(positions(blue), before);  // Red's army moved on Blue's screen too
    for (int i = 0; i < 300; ++i) EXPECT_FALSE(standIn.betweenFrames(red.g()));  // not its turn now
}

// How opaque a unit of the colour is drawn on the client's screen now (its first live one).
float drawnAlphaOf(OnlineClient& c, const char* colour) {
    for (const auto& u : c.g().battle.tankObjects)
        if (u && u->view && colourName(u->colour) == colour && u->lives > 0 && u->type != "Base")
            return c.g().pf.drawStage([&](tv::Group&) { return u->view->shownAlpha(); });
    return -1;
}

TEST_F(OnlineDuel, SpectatorsWatchReadOnlyWithTheFogOffOrAsOneColour) {
    OnlineClient& open = rejoin({});
    OnlineClient& asBlue = rejoin({});
    start(open);
    start(asBlue, "Blue");
    ASSERT_TRUE(stepUntil([&] { return playing(open) && playing(asBlue); }));

    // Red's turn: Red's own screen hides Blue's tanks; the spectators see them, and only the
    // one without a side sees Red's.
    EXPECT_EQ(drawnAlphaOf(*red_, "Blue"), 0);
    EXPECT_GT(drawnAlphaOf(open, "Blue"), 0);
    EXPECT_GT(drawnAlphaOf(open, "Red"), 0);
    EXPECT_GT(drawnAlphaOf(asBlue, "Blue"), 0);
    EXPECT_EQ(drawnAlphaOf(asBlue, "Red"), 0);

    open.game->tap("turnSymbol");  // a spectator's input reaches no battle
    EXPECT_FALSE(stepUntil([&] { return !turnOf(*red_, "Red") || !turnOf(open, "Red"); }, 120));
    EXPECT_TRUE(redPlaysATurn(*red_, *blue_));
    EXPECT_TRUE(stepUntil([&] { return open.sees("(the hand-over to Blue): the same state as Red") &&
                                       asBlue.sees("(the hand-over to Blue): the same state as Red"); }));
}

class OnlineOpening : public OnlineBattleTest {};

// A host waits for its players while the server stops answering: the lobby is read off the
// frame, so no frame waits for it.
TEST_F(OnlineOpening, AWaitingHostsFramesNeverWaitOnTheLobby) {
    OnlineClient& red = host();
    start(red);
    for (int i = 0; i < 30; ++i) red.game->pf().stepFrame();
    ASSERT_EQ(red.battle->phase(), OnlineBattle::Phase::Waiting);
    ASSERT_EQ(kill(server_->pid(), SIGSTOP), 0);
    long worstMs = 0;
    const auto begun = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - begun < std::chrono::seconds(2)) {  // several looks at the lobby
        const auto before = std::chrono::steady_clock::now();
        red.game->pf().stepFrame();
        const auto took = std::chrono::steady_clock::now() - before;
        worstMs = std::max<long>(worstMs, std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
    }
    kill(server_->pid(), SIGCONT);
    EXPECT_LT(worstMs, 250);
    EXPECT_EQ(red.battle->phase(), OnlineBattle::Phase::Waiting);
}

// An event for a seat nobody holds is held while the seats are learned again from the lobby,
// once a second; with the server no longer answering, that reading goes on off the frame.
TEST_F(OnlineDuel, LearningTheSeatsAgainNeverHoldsAFrame) {
    auto intruder = connect();
    tarvoss::net::GameStream stream(*intruder, *red_->lobby->game(kGame));
    std::string error;
    ASSERT_TRUE(stream.open(&error)) << error;
    const tarvoss::net::SeatKeyChain someKeys(tarvoss::net::newSecret());
    EXPECT_EQ(stream.publish("Green", someKeys, static_cast<std::uint64_t>(red_->g().pf.clock.frame() + 30), "key back"), "");
    ASSERT_TRUE(stream.waitUntilKept(5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // on its way to both screens, not yet read there

    ASSERT_EQ(kill(server_->pid(), SIGSTOP), 0);
    long worstMs = 0;
    const auto begun = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - begun < std::chrono::milliseconds(2500)) {  // two learnings or more
        for (auto* c : {red_, blue_}) {
            const auto before = std::chrono::steady_clock::now();
            c->game->pf().stepFrame();
            const auto took = std::chrono::steady_clock::now() - before;
            worstMs = std::max<long>(worstMs, std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
        }
    }
    kill(server_->pid(), SIGCONT);
    EXPECT_LT(worstMs, 250);
    const std::string refused = "event for Green turned away: nobody holds that seat";
    EXPECT_TRUE(stepUntil([&] { return red_->sees(refused) && blue_->sees(refused); }, 20000));
    EXPECT_TRUE(playing(*red_) && playing(*blue_));
}
