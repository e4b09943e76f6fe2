// SPDX-License-Identifier: GPL-3.0-or-later
// A hand-over said on the stream comes back as the same colour, round and hash; a damaged
// one, a word that is no colour among them, is no message at all.
#include <gtest/gtest.h>

#include "online/StreamMessage.h"

namespace {

using tarvoss::online::StreamMessage;

TEST(StreamMessage, AHandOverTravelsWithItsColour) {
    tarvoss::RecordEntry e;
    e.kind = tarvoss::RecordEntry::Kind::HandOver;
    e.round = 3;
    e.colour = tarvoss::Colour::Yellow;
    e.hash = "1a2b3c4d5e6f7a8b";
    const std::string content = tarvoss::online::messageContent(tarvoss::online::hashMessage(e));
    EXPECT_EQ(content, "handover 3 Yellow 1a2b3c4d5e6f7a8b");
    auto m = tarvoss::online::parseMessage(content);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, StreamMessage::Kind::HandOver);
    EXPECT_EQ(m->colour, tarvoss::Colour::Yellow);
    EXPECT_EQ(m->round, 3);
    EXPECT_EQ(m->hash, e.hash);
}

TEST(StreamMessage, ADamagedHandOverIsNoMessage) {
    for (const char* content : {"handover 3 Purple 1a2b3c4d5e6f7a8b", "handover 3 red 1a2b3c4d5e6f7a8b",
                                "handover 3  1a2b3c4d5e6f7a8b", "handover -1 Red 1a2b3c4d5e6f7a8b",
                                "handover 3 Red 1a2b3c4d5e6f7a8b extra"})
        EXPECT_FALSE(tarvoss::online::parseMessage(content)) << content;
}

}  // namespace
