// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "LobbyFixture.h"
#include "game/RecordState.h"
#include "online/ChatChannel.h"
#include "screens/TypedLine.h"

namespace {

const tarvoss::ChatBoard& board(testing_support::HeadlessGame& game) { return game.g().app.online.chat; }

bool heard(testing_support::HeadlessGame& game, const std::string& player, const std::string& text) {
    for (const auto& line : board(game).lines)
        if (line.player == player && line.text == text) return true;
    return false;
}

int linesFrom(testing_support::HeadlessGame& game, const std::string& player) {
    int n = 0;
    for (const auto& line : game.g().pf.console.lines()) n += line.rfind("chat: " + player + ": ", 0) == 0;
    return n;
}

}  // namespace

TEST(TypedLine, KeepsOneLineOfWholeCharactersWithinItsLimit) {
    struct Case {
        std::size_t limit;
        std::vector<std::string> typed;
        int erased;
        std::string expected;
    } cases[] = {
        {10, {"hello"}, 0, "hello"},
        {3, {"hello"}, 0, "hel"},
        {4, {"ab", "cd", "ef"}, 0, "abcd"},
        {3, {"\xc3\xa9t\xc3\xa9!"}, 0, "\xc3\xa9t\xc3\xa9"},    // three characters of five bytes
        {10, {"\xc3\xa9t\xc3\xa9"}, 1, "\xc3\xa9t"},            // erasing takes the whole last character
        {10, {"a\nb\tc\x7f"}, 0, "abc"},                       // no control characters
        {10, {"ab"}, 5, ""},
    };
    for (const auto& c : cases) {
        tarvoss::TypedLine line(c.limit);
        for (const auto& t : c.typed) line.type(t);
        for (int i = 0; i < c.erased; ++i) line.erase();
        EXPECT_EQ(line.text(), c.expected) << c.typed.front();
    }
}

TEST_F(LobbyScreenTest, TheLobbysChatIsTypedSentAndHeldToItsLimits) {
    auto& alice = player("alice");
    auto& bob = player("bob");
    // Typed on the keyboard: Enter opens the line, Enter sends it.
    ASSERT_TRUE(alice.script("key enter\ntype hello bob\nkey enter"));
    ASSERT_TRUE(until([&] { return heard(bob, "alice", "hello bob") && heard(alice, "alice", "hello bob"); }));
    EXPECT_NE(bob.script("dump -") ? bob.output().find(R"("lines":[{"player":"alice","text":"hello bob"}])")
                                   : std::string::npos,
              std::string::npos);
    EXPECT_FALSE(alice.g().pf.input.typing());

    // The typed line stops at 200 characters; a longer line said otherwise is refused.
    ASSERT_TRUE(alice.script("key enter\ntype " + std::string(250, 'x')));
    EXPECT_EQ(alice.g().screens->chat.typed.characters(), 200u);
    ASSERT_TRUE(alice.script("key back"));  // Escape closes it unsent
    EXPECT_FALSE(alice.g().screens->chat.open);
    ASSERT_TRUE(alice.script("chat " + std::string(201, 'y') + "\nwait 20"));
    EXPECT_TRUE(alice.hasConsoleLine("chat: not sent: a chat line holds at most 200 characters"));

    // Five lines in ten seconds, then a wait.
    for (int i = 2; i <= 6; ++i) ASSERT_TRUE(alice.script("chat line " + std::to_string(i)));
    ASSERT_TRUE(until([&] { return heard(bob, "alice", "line 5"); }));
    EXPECT_TRUE(alice.hasConsoleLine("chat: not sent: too many lines at once: wait a few seconds"));
    EXPECT_FALSE(heard(bob, "alice", "line 6"));
}

TEST_F(LobbyScreenTest, AFloodFromOneSenderIsDroppedByTheReceivers) {
    auto& bob = player("bob");
    auto link = connect();
    for (int i = 0; i < 30; ++i) link->publish("tarvoss.chat.lobby", "mallory\nbuy gold " + std::to_string(i));
    link->publish("tarvoss.chat.lobby", "carol\nstill here");
    ASSERT_TRUE(until([&] { return heard(bob, "carol", "still here"); }));
    EXPECT_EQ(linesFrom(bob, "mallory"), static_cast<int>(tarvoss::net::kReceiveLines));
    int named = 0;
    for (const auto& line : bob.g().pf.console.lines()) named += line.rfind("chat: mallory sends too many lines", 0) == 0;
    EXPECT_EQ(named, 1);
}

TEST_F(LobbyScreenTest, InABattleTheChatTakesOnlyItsOwnKeys) {
    auto& alice = player("alice");
    auto& bob = player("bob");
    ASSERT_TRUE(duel(alice, bob));
    EXPECT_EQ(board(alice).room, "duel");
    // T opens the line, Enter sends it and does not end Red's turn: none of it reaches the
    // battle or its record (which the other screens play).
    ASSERT_TRUE(alice.script("key t\ntype good luck\nkey enter"));
    ASSERT_TRUE(until([&] { return heard(bob, "alice", "good luck"); }));
    EXPECT_EQ(alice.g().battle.WhoseTurn, tarvoss::Colour::Red);
    const std::string& record = alice.g().recording.body;
    EXPECT_EQ(record.find("key t "), std::string::npos) << record;
    EXPECT_EQ(record.find("key enter"), std::string::npos) << record;
    // Bob chats while it is not his turn, by touch: the button opens the line and sends it.
    ASSERT_TRUE(bob.script("tap chatButton\ntype you too\ntap chatButton"));
    ASSERT_TRUE(until([&] { return heard(alice, "bob", "you too"); }));
    // A line of the game's own shows on this screen only, named by nobody.
    tarvoss::online::postGameLine(alice.g(), "Blue's seat passes to the computer");
    ASSERT_TRUE(until([&] { return alice.g().screens->chat.lines.back().text->text() == "Blue's seat passes to the computer"; }));
    EXPECT_TRUE(heard(alice, "", "Blue's seat passes to the computer"));
    EXPECT_FALSE(heard(bob, "", "Blue's seat passes to the computer"));
    // Closed, the chat leaves the battle its keys: Enter ends the turn, on both screens.
    ASSERT_TRUE(alice.script("key enter"));
    ASSERT_TRUE(until([&] { return bob.g().battle.WhoseTurn == tarvoss::Colour::Blue; }));
    EXPECT_NE(alice.g().recording.body.find("key enter down"), std::string::npos);
}

// A battle's chat opened again for the same room (a battle rebuilt, a second session) takes the
// board's send: the one before it, going, leaves that send alone.
TEST_F(LobbyScreenTest, AChatGoingTakesOnlyItsOwnSendFromTheBoard) {
    testing_support::HeadlessGame game;
    auto link = connect();
    std::string error;
    auto first = std::make_unique<tarvoss::online::ChatChannel>(game.g(), *link, "alice", "game.duel.1", "duel");
    ASSERT_TRUE(first->open(&error)) << error;
    tarvoss::online::ChatChannel second(game.g(), *link, "alice", "game.duel.1", "duel");
    ASSERT_TRUE(second.open(&error)) << error;
    first.reset();
    ASSERT_TRUE(board(game).send);
    EXPECT_EQ(board(game).send("still here"), "");
}
