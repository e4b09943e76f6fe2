// SPDX-License-Identifier: GPL-3.0-or-later
// The battle's words on a game's stream travel and come back whole; damaged ones come back as
// nothing.
#include <gtest/gtest.h>

#include "online/StreamMessage.h"

using namespace tarvoss::online;

TEST(StreamMessage, TheOpeningCarriesTheTurnLimitAndTheHostEndsATurnByColour) {
    const std::string header = "tarvoss-record 2\ngame 3.0.0\n";
    for (int limit : {0, 20, 300}) {
        auto back = parseMessage(messageContent(openMessage(header, limit)));
        ASSERT_TRUE(back) << limit;
        EXPECT_EQ(back->kind, StreamMessage::Kind::Open);
        EXPECT_EQ(back->text, header);
        EXPECT_EQ(back->turnLimitSeconds, limit);
    }
    auto timeUp = parseMessage(messageContent(timeUpMessage("Blue")));
    ASSERT_TRUE(timeUp);
    EXPECT_EQ(timeUp->kind, StreamMessage::Kind::TimeUp);
    EXPECT_EQ(timeUp->colour, "Blue");

    for (const char* damaged : {"open turnlimit=301 tarvoss-record 2", "open turnlimit=0 tarvoss-record 2",
                                "open turnlimit=x tarvoss-record 2", "open turnlimit=20", "timeup", "timeup Pink",
                                "timeup Blue Red"})
        EXPECT_FALSE(parseMessage(damaged)) << damaged;
}
