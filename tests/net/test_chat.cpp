// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "net/LobbyChat.h"
#include "ServerFixture.h"

using namespace tarvoss::net;

// Checks the rules for a chat line, how often one may be sent and how it is packed, then sends one
// between two players over a real server.
TEST(Chat, LinesAreShortAndFew) {
    ChatLimiter limiter;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.allow(1000 + i));
    EXPECT_FALSE(limiter.allow(1005));
    // The line allowed at 1000 is 9999 ms old here and still counts among the five.
    EXPECT_FALSE(limiter.allow(10999));
    EXPECT_TRUE(limiter.allow(11000));  // the first line is ten seconds old

    EXPECT_EQ(chatTextProblem(std::string(200, 'x')), "");
    EXPECT_NE(chatTextProblem(std::string(201, 'x')), "");
    // 200 letters of two bytes each are still 200 characters.
    std::string accented;
    for (int i = 0; i < 200; ++i) accented += "\xc3\xa9";
    EXPECT_EQ(chatTextProblem(accented), "");
    EXPECT_NE(chatTextProblem(""), "");
    EXPECT_NE(chatTextProblem("two\nlines"), "");

    // A newline parts the name from the text, so a line lacking it, or with nothing before it,
    // can't be decoded.
    EXPECT_FALSE(decodeChat("no separator"));
    EXPECT_FALSE(decodeChat("\nno name"));
    EXPECT_FALSE(decodeChat("bob\n" + std::string(201, 'x')));
    auto line = decodeChat(encodeChat({"bob", "hello there"}));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->player, "bob");
    EXPECT_EQ(line->text, "hello there");
}

class ChatTest : public ServerTest {};

TEST_F(ChatTest, ALineReachesTheOthersInTheLobby) {
    auto a = connect(), b = connect();
    LobbyChat alice(*a, "alice"), bob(*b, "bob");
    std::string error;
    // Bob listens before Alice speaks, so her line finds him already subscribed.
    ASSERT_TRUE(bob.listen(&error)) << error;
    EXPECT_EQ(alice.say("anyone for map 10?", 0), "");
    EXPECT_NE(alice.say(std::string(201, 'x'), 1), "");
    auto line = bob.next(5000);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->player, "alice");
    EXPECT_EQ(line->text, "anyone for map 10?");
}
