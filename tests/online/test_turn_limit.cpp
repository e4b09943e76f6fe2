// SPDX-License-Identifier: GPL-3.0-or-later
// A game's turn limit against a real server: a turn that runs out ends at the same step on
// every screen, the host ends the turns of a player who has gone, and three missed turns in a
// row pass the seat to the computer, which every screen then plays alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "net/LobbyChat.h"
#include "online/OnlineBattleFixture.h"
#include "record/Recorder.h"

namespace {

constexpr int kLimitSeconds = 2;
constexpr std::int64_t kLimitSteps = kLimitSeconds * 60;

std::vector<std::string> linesWith(const OnlineClient& c, const std::string& text) {
    std::vector<std::string> out;
    for (const auto& line : c.g().pf.console.lines())
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

bool playedByComputer(const OnlineClient& c, const char* colour) {
    return c.g().battle.colour(colour).player == "Computer";
}

// Says the message on the game's stream as the seat whose secret it has, from a connection of
// its own, next in that seat's order.
void sayAs(tarvoss::net::NatsLink& link, const OnlineClient& c, const std::string& seat, const std::string& secret,
           std::int64_t step, const tarvoss::online::StreamMessage& m) {
    tarvoss::net::GameStream stream(link, *c.lobby->game("duel"));
    std::string error;
    ASSERT_TRUE(stream.open(&error)) << error;
    for (const auto& [index, anchor] : c.lobby->seatAnchors("duel"))
        stream.gate().trustSeat(tarvoss::BattleState::kColours[index], anchor);
    if (auto anchor = c.lobby->hostAnchor("duel")) stream.gate().trustSeat("host", *anchor);
    while (stream.next(300)) {
    }  // the seat's numbers so far
    EXPECT_EQ(stream.publish(seat, tarvoss::net::SeatKeyChain(secret), static_cast<std::uint64_t>(step),
                             tarvoss::online::messageContent(m)),
              "");
    EXPECT_TRUE(stream.waitUntilKept(5000));
}

std::int64_t lastHandOverTo(const OnlineClient& c, tarvoss::Colour colour) {
    std::int64_t began = -1;
    const auto kept = tarvoss::parseRecord(tarvoss::recordTextNow(c.g()));
    if (!kept.record) return began;
    for (const auto& e : kept.record->entries)
        if (e.kind == tarvoss::RecordEntry::Kind::HandOver && e.colour == colour) began = e.step;
    return began;
}

}  // namespace

class OnlineTurnLimit : public OnlineBattleTest {
protected:
    // A third party listening to the game's chat, as a player in the lobby would.
    tarvoss::net::LobbyChat& listenToChat(OnlineClient& hosting) {
        chatLink_ = connect();
        chat_ = std::make_unique<tarvoss::net::LobbyChat>(*chatLink_, "carol",
                                                          tarvoss::net::gameChatRoom(*hosting.lobby->game(kGame)));
        std::string error;
        EXPECT_TRUE(chat_->listen(&error)) << error;
        return *chat_;
    }

private:
    std::unique_ptr<tarvoss::net::NatsLink> chatLink_;
    std::unique_ptr<tarvoss::net::LobbyChat> chat_;
};

// Both players sit idle: every turn ends when its time is up, at the same step on both
// screens, and the host says in the game's chat when a seat passes to the computer.
TEST_F(OnlineTurnLimit, IdleTurnsEndAtTheSameStepEverywhereAndThreeMissedPassTheSeat) {
    OnlineClient& red = host("HONN", kLimitSeconds);
    OnlineClient& blue = join(1);
    tarvoss::net::LobbyChat& chat = listenToChat(red);
    start(red);
    start(blue);
    ASSERT_TRUE(stepUntil([&] { return playedByComputer(red, "Blue") && playedByComputer(blue, "Blue"); }, 20000));

    const std::int64_t opened = red.g().recording.record.startStep;
    const auto ranOut = linesWith(red, "time ran out");
    ASSERT_EQ(ranOut.size(), 6u);
    EXPECT_EQ(ranOut, linesWith(blue, "time ran out"));
    EXPECT_EQ(ranOut[0], "online: Red's time ran out at step " + std::to_string(opened + kLimitSteps) +
                             " (1 missed in a row)");
    EXPECT_EQ(ranOut[5].substr(ranOut[5].size() - 19), "(3 missed in a row)");
    EXPECT_TRUE(playedByComputer(blue, "Red") && playedByComputer(red, "Red"));
    for (const char* colour : {"Red", "Blue"}) {
        auto line = chat.next(5000);
        ASSERT_TRUE(line) << colour;
        EXPECT_EQ(line->player, "alice");
        EXPECT_EQ(line->text, std::string(colour) + " missed 3 turns in a row: the computer plays " + colour +
                                  " from now on");
    }

    // The computers' turns go alike on both screens.
    const std::size_t agreed = linesWith(red, ": the same state as Blue").size();
    EXPECT_TRUE(stepUntil([&] { return linesWith(red, ": the same state as Blue").size() >= agreed + 2; }, 40000));
    EXPECT_FALSE(red.sees("went differently") || blue.sees("went differently"));
}

// Blue takes the seat and is never seen again: the host ends Blue's turns once their time is
// up, and Blue coming back later plays the stream to the same battle, Blue now the computer's.
TEST_F(OnlineTurnLimit, TheHostEndsAnAbsentPlayersTurnsAndOneComingBackPlaysThemAlike) {
    OnlineClient& hosting = host("CONN", kLimitSeconds);
    const auto tickets = join(1).tickets;
    start(hosting);
    ASSERT_TRUE(stepUntil([&] { return playedByComputer(hosting, "Blue"); }, 40000));
    EXPECT_EQ(linesWith(hosting, "nothing from Blue and the turn's time is up").size(), 3u);

    OnlineClient& back = rejoin(tickets);
    start(back);
    ASSERT_TRUE(stepUntil([&] { return playing(back); }));
    EXPECT_TRUE(back.sees("caught up with the stream"));
    EXPECT_EQ(linesWith(back, "Blue's time ran out"), linesWith(hosting, "Blue's time ran out"));
    EXPECT_TRUE(playedByComputer(back, "Blue"));
    EXPECT_TRUE(stepUntil([&] { return back.sees(": the same state as host") && hosting.sees(": the same state as Blue"); },
                          40000));
    EXPECT_FALSE(back.sees("went differently") || hosting.sees("went differently"));
}

// The host's screen goes for good in its own turn: Blue's screen stands in for it, ends the
// turns of Red, who has gone with it, and after three of them Red passes to the computer;
// the battle goes on instead of stopping at the bounded wait, and Blue's screen says so in chat.
// Blue sits idle, so the limit ends Blue's turns with nobody's word: Yellow's screen, the first
// that stands in for Blue, says Blue's passing.
TEST_F(OnlineTurnLimit, WithTheHostGoneTheNextOnlineSeatEndsTheAbsentTurns) {
    OnlineClient& red = host("HOON", kLimitSeconds);
    OnlineClient& blue = join(1);
    OnlineClient& yellow = join(2, "carol");
    tarvoss::net::LobbyChat& chat = listenToChat(red);
    start(red);
    start(blue);
    start(yellow);
    ASSERT_TRUE(stepUntil([&] { return playing(red) && playing(blue) && playing(yellow); }));
    red.chat.reset();
    red.battle.reset();  // the host's machine is gone, and Red with it
    red.lobby.reset();
    red.link.reset();

    ASSERT_TRUE(stepUntil([&] { return playedByComputer(blue, "Red") && playedByComputer(yellow, "Blue"); }, 100000))
        << "Red or Blue never passed";
    EXPECT_EQ(linesWith(blue, "(Blue stands in for the host)").size(), 3u);
    EXPECT_EQ(linesWith(blue, "Red's time ran out").size(), 3u);
    EXPECT_FALSE(blue.sees("the battle stops here"));
    for (const auto& [colour, speaker] : {std::pair{"Red", "bob"}, std::pair{"Blue", "carol"}}) {
        auto line = chat.next(5000);
        ASSERT_TRUE(line) << colour;
        EXPECT_EQ(line->player, speaker);
        EXPECT_EQ(line->text, std::string(colour) + " missed 3 turns in a row: the computer plays " + colour +
                                  " from now on");
    }
    // The computer now plays Red's turns on Blue's screen, and Blue's still come round.
    EXPECT_TRUE(stepUntil([&] { return turnOf(blue, "Red"); }, 40000));
    EXPECT_TRUE(stepUntil([&] { return turnOf(blue, "Blue"); }, 40000));
    EXPECT_TRUE(playing(blue));
}

// The host's word for Blue's first turn names a step far past it, in Blue's next turn: it ends
// the turn it was for at that turn's limit on every screen, and Blue's next turn runs its time.
TEST_F(OnlineTurnLimit, AnEndNamingAStepPastItsTurnEndsThatTurnAtItsLimitAndNoLater) {
    OnlineClient& red = host("HONN", kLimitSeconds);
    OnlineClient& blue = join(1);
    start(red);
    start(blue);
    ASSERT_TRUE(stepUntil([&] { return turnOf(red, "Blue") && turnOf(blue, "Blue"); }, 20000));
    const std::int64_t began = lastHandOverTo(red, tarvoss::Colour::Blue);
    ASSERT_GE(began, 0);

    auto intruder = connect();
    const auto& hostTicket = *std::find_if(red.tickets.begin(), red.tickets.end(),
                                           [](const auto& t) { return t.seat == tarvoss::net::kHostSeat; });
    const std::int64_t farAhead = began + 2 * kLimitSteps + kLimitSteps / 2;  // the middle of Blue's next turn
    sayAs(*intruder, red, "host", hostTicket.secret, farAhead, tarvoss::online::timeUpMessage(tarvoss::Colour::Blue));

    const std::string capped = "named a step past the turn's limit; it ends at step " + std::to_string(began + kLimitSteps);
    for (const auto& c : clients_) EXPECT_TRUE(stepUntil([&] { return c->sees(capped); }, 20000)) << c->name;
    ASSERT_TRUE(stepUntil([&] { return lastHandOverTo(red, tarvoss::Colour::Blue) > began; }, 20000));
    const std::int64_t next = lastHandOverTo(red, tarvoss::Colour::Blue);
    ASSERT_LT(next, farAhead);
    for (const auto& c : clients_) {
        EXPECT_TRUE(c->sees("Blue's time ran out at step " + std::to_string(began + kLimitSteps))) << c->name;
        const std::string fullTime = "Blue's time ran out at step " + std::to_string(next + kLimitSteps);
        EXPECT_TRUE(stepUntil([&] { return c->sees(fullTime); }, 20000)) << c->name;
        EXPECT_FALSE(c->sees("went differently")) << c->name;
    }
}

// Blue's screen, a seat online, ends Red's turn the moment it has begun while the host is there:
// every screen turns it away, and Red's turn runs its full time. The host's screen says its
// hashes as Red when it plays Red there, and as "host" when all its seats are online; the
// battle's first turn, begun by the host's opening rather than a hand-over, is the host's too.
struct StandInCase {
    const char* seats;
    bool firstTurn;
};

void PrintTo(const StandInCase& c, std::ostream* os) { *os << c.seats << (c.firstTurn ? ", first turn" : ", later turn"); }

class OnlineStandInWhileTheHostIsThere : public OnlineBattleTest, public testing::WithParamInterface<StandInCase> {};

TEST_P(OnlineStandInWhileTheHostIsThere, AForgedEndOfAnotherPlayersTurnIsTurnedAwayByEveryone) {
    const std::string seats = GetParam().seats;
    OnlineClient& hosting = host(seats, kLimitSeconds);
    OnlineClient& red = seats[0] == 'H' ? hosting : join(0, "carol");
    OnlineClient& blue = join(1);
    for (const auto& c : clients_) start(*c);
    const std::string hostVoice = seats[0] == 'H' ? "Red" : "host";
    std::int64_t began = -1;
    if (GetParam().firstTurn) {
        ASSERT_TRUE(stepUntil([&] { return playing(red) && playing(blue) && playing(hosting); }));
        began = red.g().recording.record.startStep;
    } else {
        // Red's second turn, begun by a hand-over whose hash the host's screen has said.
        ASSERT_TRUE(stepUntil([&] { return blue.sees("(the hand-over to Red): the same state as " + hostVoice); }, 20000));
        began = lastHandOverTo(red, tarvoss::Colour::Red);
    }
    ASSERT_GE(began, 0);
    ASSERT_TRUE(turnOf(red, "Red"));

    auto intruder = connect();
    sayAs(*intruder, blue, "Blue", blue.tickets[0].secret, red.g().pf.clock.frame() + 30,
          tarvoss::online::timeUpMessage(tarvoss::Colour::Red));

    const std::string refused = "event for Blue turned away: the host was there when Red's turn began";
    const std::string ranOut = "Red's time ran out at step " + std::to_string(began + kLimitSteps);
    for (const auto& c : clients_)
        EXPECT_TRUE(stepUntil([&] { return c->sees(refused) && c->sees(ranOut); }, 20000)) << c->name;
    const std::string blueAgain = "(the hand-over to Blue): the same state as " + hostVoice;
    EXPECT_TRUE(stepUntil([&] { return linesWith(blue, blueAgain).size() >= 2; }, 20000));
    for (const auto& c : clients_) EXPECT_FALSE(c->sees("went differently") || c->sees("stands in")) << c->name;
}

INSTANTIATE_TEST_SUITE_P(HostSeats, OnlineStandInWhileTheHostIsThere,
                         testing::Values(StandInCase{"HONN", false}, StandInCase{"OONN", false},
                                         StandInCase{"HONN", true}, StandInCase{"OONN", true}),
                         [](const testing::TestParamInfo<StandInCase>& info) {
                             return std::string(info.param.seats) + (info.param.firstTurn ? "FirstTurn" : "LaterTurn");
                         });
