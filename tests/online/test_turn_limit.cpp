// SPDX-License-Identifier: GPL-3.0-or-later
// A game's turn limit against a real server: a turn that runs out ends at the same step on
// every screen, the host ends the turns of a player who has gone, and three missed turns in a
// row pass the seat to the computer, which every screen then plays alike.
#include <gtest/gtest.h>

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
TEST_F(OnlineTurnLimit, WithTheHostGoneTheNextOnlineSeatEndsTheAbsentTurns) {
    OnlineClient& red = host("HONN", kLimitSeconds);
    OnlineClient& blue = join(1);
    tarvoss::net::LobbyChat& chat = listenToChat(red);
    start(red);
    start(blue);
    ASSERT_TRUE(stepUntil([&] { return playing(red) && playing(blue); }));
    red.chat.reset();
    red.battle.reset();  // the host's machine is gone, and Red with it
    red.lobby.reset();
    red.link.reset();

    ASSERT_TRUE(stepUntil([&] { return playedByComputer(blue, "Red"); }, 100000)) << "Red never passed";
    EXPECT_EQ(linesWith(blue, "(Blue stands in for the host)").size(), 3u);
    EXPECT_EQ(linesWith(blue, "Red's time ran out").size(), 3u);
    EXPECT_FALSE(blue.sees("the battle stops here"));
    auto line = chat.next(5000);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->player, "bob");
    EXPECT_EQ(line->text, "Red missed 3 turns in a row: the computer plays Red from now on");
    // The computer now plays Red's turns on Blue's screen, and Blue's still come round.
    EXPECT_TRUE(stepUntil([&] { return turnOf(blue, "Red"); }, 40000));
    EXPECT_TRUE(stepUntil([&] { return turnOf(blue, "Blue"); }, 40000));
    EXPECT_TRUE(playing(blue));
}

// Blue's screen, a seat online, ends Red's turn the moment it has begun while the host is there:
// every screen turns it away, and Red's turn runs its full time. The host's screen says its
// hashes as Red when it plays Red there, and as "host" when all its seats are online.
class OnlineStandInWhileTheHostIsThere : public OnlineBattleTest, public testing::WithParamInterface<const char*> {};

TEST_P(OnlineStandInWhileTheHostIsThere, AForgedEndOfAnotherPlayersTurnIsTurnedAwayByEveryone) {
    const std::string seats = GetParam();
    OnlineClient& hosting = host(seats, kLimitSeconds);
    OnlineClient& red = seats[0] == 'H' ? hosting : join(0, "carol");
    OnlineClient& blue = join(1);
    for (const auto& c : clients_) start(*c);
    const std::string hostVoice = seats[0] == 'H' ? "Red" : "host";
    // Red's second turn, begun by a hand-over whose hash the host's screen has said.
    ASSERT_TRUE(stepUntil([&] { return blue.sees("(the hand-over to Red): the same state as " + hostVoice); }, 20000));
    std::int64_t began = -1;
    const auto kept = tarvoss::parseRecord(tarvoss::recordTextNow(red.g()));
    ASSERT_TRUE(kept.record) << kept.error;
    for (const auto& e : kept.record->entries)
        if (e.kind == tarvoss::RecordEntry::Kind::HandOver && e.colour == tarvoss::Colour::Red) began = e.step;
    ASSERT_GE(began, 0);

    auto intruder = connect();
    tarvoss::net::GameStream stream(*intruder, *blue.lobby->game(kGame));
    std::string error;
    ASSERT_TRUE(stream.open(&error)) << error;
    for (const auto& [seat, anchor] : blue.lobby->seatAnchors(kGame))
        stream.gate().trustSeat(tarvoss::BattleState::kColours[seat], anchor);
    while (stream.next(300)) {
    }  // Blue's numbers so far, so that the forgery comes next in Blue's order
    const tarvoss::net::SeatKeyChain blueKeys(blue.tickets[0].secret);
    const auto cutAt = static_cast<std::uint64_t>(red.g().pf.clock.frame() + 30);
    EXPECT_EQ(stream.publish("Blue", blueKeys, cutAt,
                             tarvoss::online::messageContent(tarvoss::online::timeUpMessage(tarvoss::Colour::Red))),
              "");

    const std::string refused = "event for Blue turned away: the host was there when Red's turn began";
    const std::string ranOut = "Red's time ran out at step " + std::to_string(began + kLimitSteps);
    for (const auto& c : clients_)
        EXPECT_TRUE(stepUntil([&] { return c->sees(refused) && c->sees(ranOut); }, 20000)) << c->name;
    const std::string blueAgain = "(the hand-over to Blue): the same state as " + hostVoice;
    EXPECT_TRUE(stepUntil([&] { return linesWith(blue, blueAgain).size() >= 2; }, 20000));
    for (const auto& c : clients_) EXPECT_FALSE(c->sees("went differently") || c->sees("stands in")) << c->name;
}

INSTANTIATE_TEST_SUITE_P(HostSeats, OnlineStandInWhileTheHostIsThere, testing::Values("HONN", "OONN"));
