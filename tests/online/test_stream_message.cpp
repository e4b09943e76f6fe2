// SPDX-License-Identifier: GPL-3.0-or-later
// The battle's words on a game's stream travel and come back whole; damaged ones come back as
// nothing, a hand-over or a time-up naming no colour among them.
#include <gtest/gtest.h>

#include "online/StreamMessage.h"

using namespace tarvoss::online;

// Turns stream messages into text and parses them back, then gives the parser raw damaged texts
// that must come to nothing. A round trip goes from a builder through messageContent to
// parseMessage, and the fields that come out are compared with those put in. The result is
// asserted before it is dereferenced, so a failed parse ends the test there.
TEST(StreamMessage, TheOpeningCarriesTheTurnLimitAndTheHostEndsATurnByColour) {
    const std::string header = "tarvoss-record 2\ngame 3.0.0\n";
    for (int limit : {0, 20, 300}) {
        auto back = parseMessage(messageContent(openMessage(header, limit)));
        ASSERT_TRUE(back) << limit;
        EXPECT_EQ(back->kind, StreamMessage::Kind::Open);
        EXPECT_EQ(back->text, header);
        EXPECT_EQ(back->turnLimitSeconds, limit);
    }
    auto timeUp = parseMessage(messageContent(timeUpMessage(tarvoss::Colour::Blue)));
    ASSERT_TRUE(timeUp);
    EXPECT_EQ(timeUp->kind, StreamMessage::Kind::TimeUp);
    EXPECT_EQ(timeUp->colour, tarvoss::Colour::Blue);

    // 301 is one past the 300 accepted above. A written turnlimit=0 is refused, although
    // openMessage takes 0 and it comes back as 0.
    for (const char* damaged : {"open turnlimit=301 tarvoss-record 2", "open turnlimit=0 tarvoss-record 2",
                                "open turnlimit=x tarvoss-record 2", "open turnlimit=20", "timeup", "timeup Pink",
                                "timeup Blue Red"})
        EXPECT_FALSE(parseMessage(damaged)) << damaged;
}

namespace {

TEST(StreamMessage, AHandOverTravelsWithItsColour) {
    tarvoss::RecordEntry e;
    e.kind = tarvoss::RecordEntry::Kind::HandOver;
    e.round = 3;
    e.colour = tarvoss::Colour::Yellow;
    e.hash = "1a2b3c4d5e6f7a8b";
    const std::string content = tarvoss::online::messageContent(tarvoss::online::hashMessage(e));
    // The exact text is pinned as well as the round trip, so a change made to writer and parser
    // alike still shows here.
    EXPECT_EQ(content, "handover 3 Yellow 1a2b3c4d5e6f7a8b");
    auto m = tarvoss::online::parseMessage(content);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, StreamMessage::Kind::HandOver);
    EXPECT_EQ(m->colour, tarvoss::Colour::Yellow);
    EXPECT_EQ(m->round, 3);
    EXPECT_EQ(m->hash, e.hash);
}

TEST(StreamMessage, ADamagedHandOverIsNoMessage) {
    // Colours must match in case, and two spaces in a row count as an empty colour, not as one
    // gap.
    for (const char* content : {"handover 3 Purple 1a2b3c4d5e6f7a8b", "handover 3 red 1a2b3c4d5e6f7a8b",
                                "handover 3  1a2b3c4d5e6f7a8b", "handover -1 Red 1a2b3c4d5e6f7a8b",
                                "handover 3 Red 1a2b3c4d5e6f7a8b extra"})
        EXPECT_FALSE(tarvoss::online::parseMessage(content)) << content;
}

}  // namespace
