// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "net/EventGate.h"
#include "net/SeatKeyChain.h"

using namespace tarvoss::net;

namespace {

// Seals events with the keys of a seat's chain and checks which ones the gate admits. Event n of a
// seat is sealed with key n of its chain, and the gate, which is given only the chain's anchor,
// accepts a key if it leads back to the last one it knows. The two chains are built once, on first
// use, and shared by the tests; gates remember what they admitted, so the tests make new ones.
const SeatKeyChain& redChain() {
    static const SeatKeyChain chain("red-secret");
    return chain;
}
const SeatKeyChain& blueChain() {
    static const SeatKeyChain chain("blue-secret");
    return chain;
}

// Takes the key apart from the sequence, so that a test can seal an event with a key that doesn't
// belong to its number.
std::string sealedWithKey(const std::string& seat, const std::string& key, std::uint64_t step, std::uint64_t sequence,
                          const std::string& content = "tapat 400 240", const std::string& game = "duel") {
    return sealEnvelope({game, seat, step, sequence, content, "", ""}, key);
}

std::string sealed(const std::string& seat, const SeatKeyChain& chain, std::uint64_t step, std::uint64_t sequence,
                   const std::string& content = "tapat 400 240", const std::string& game = "duel") {
    return sealedWithKey(seat, chain.key(sequence), step, sequence, content, game);
}

// Both seats start with no event admitted, so each expects sequence 1. Green is never trusted,
// which the test of unheld seats relies on.
EventGate duelGate() {
    EventGate gate("duel");
    gate.trustSeat("Red", redChain().anchor());
    gate.trustSeat("Blue", blueChain().anchor());
    return gate;
}

}  // namespace

TEST(SeatKeyChain, EachKeyLeadsToTheOneBefore) {
    const SeatKeyChain& chain = redChain();
    // The anchor stands in the place before key 1, so the first key is checked like any later one.
    EXPECT_TRUE(keyFollows(chain.key(1), chain.anchor()));
    EXPECT_TRUE(keyFollows(chain.key(2), chain.key(1)));
    EXPECT_TRUE(keyFollows(chain.key(kChainLength), chain.key(kChainLength - 1)));
    EXPECT_TRUE(keyFollows(chain.key(600), chain.key(599)));
    EXPECT_TRUE(keyFollows(chain.key(513), chain.key(512)));  // across a checkpoint
    // Asked for out of order, a key is the same as when asked for in turn.
    const std::string second = chain.key(2);
    EXPECT_FALSE(chain.key(70'000).empty());
    EXPECT_EQ(chain.key(2), second);
    // Only a single step forward counts: skipping key 2 fails, and so does going backwards.
    EXPECT_FALSE(keyFollows(chain.key(3), chain.key(1)));
    EXPECT_FALSE(keyFollows(chain.key(1), chain.key(2)));
    EXPECT_FALSE(keyFollows(blueChain().key(1), chain.anchor()));
    EXPECT_FALSE(keyFollows("not hex", chain.anchor()));
    // Keys are numbered from 1 to kChainLength; a number outside that range gives an empty string.
    EXPECT_EQ(chain.key(0), "");
    EXPECT_EQ(chain.key(kChainLength + 1), "");
    EXPECT_EQ(chain.anchor().find("red-secret"), std::string::npos);
}

TEST(EventGate, SealedEventsRoundTrip) {
    EventGate gate = duelGate();
    auto v = gate.admit(sealed("Red", redChain(), 120, 1, "drag 10 20 30 40"));
    ASSERT_TRUE(v.accepted) << v.reason;
    EXPECT_EQ(v.event.seat, "Red");
    EXPECT_EQ(v.event.step, 120u);
    EXPECT_EQ(v.event.content, "drag 10 20 30 40");
    // Each seat counts its own events.
    EXPECT_TRUE(gate.admit(sealed("Blue", blueChain(), 130, 1)).accepted);
    EXPECT_TRUE(gate.admit(sealed("Red", redChain(), 130, 2)).accepted);
    EXPECT_EQ(gate.lastSequence("Red"), 2u);
}

TEST(EventGate, TurnsAwayWhatASeatDidNotSend) {
    struct Case {
        const char* what;
        std::string wire;
        const char* reason;
    };
    std::string tampered = sealed("Red", redChain(), 100, 2, "tapat 1 1");
    std::string madeUpKey(64, 'a');
    // Three characters replace three, so the line keeps its length and only its content stops
    // matching the code.
    tampered.replace(tampered.rfind("1 1"), 3, "9 9");
    std::string longContent(kMaxContentBytes + 1, 'x');
    // Red's valid next event would be sequence 2 at step 50 or later. Most cases keep to that and
    // spoil one thing; the repeat, the gap and the step going back miss it by sequence 1, sequence
    // 3 and step 10.
    const Case cases[] = {
        {"Blue's key on a Red event", sealed("Red", blueChain(), 100, 2), "wrong code"},
        {"a made-up key", sealedWithKey("Red", madeUpKey, 100, 2), "wrong code"},
        // Red's first key is public once its event is out: it can't seal a second one.
        {"Red's last key used again", sealedWithKey("Red", redChain().key(1), 100, 2), "wrong code"},
        {"content changed after sealing", tampered, "wrong code"},
        {"a seat nobody holds", sealed("Green", redChain(), 100, 1), "nobody holds"},
        {"another game", sealed("Red", redChain(), 100, 2, "tapat 1 1", "other"), "another game"},
        {"a repeat", sealed("Red", redChain(), 100, 1), "repeat"},
        {"a gap", sealed("Red", redChain(), 100, 3), "out of order"},
        {"a step going back", sealed("Red", redChain(), 10, 2), "step goes back"},
        {"oversized content", sealed("Red", redChain(), 100, 2, longContent), "too large"},
        {"oversized line", std::string(kMaxEnvelopeBytes + 1, 'a'), "too large"},
        {"two lines", sealed("Red", redChain(), 100, 2, "tapat 1 1\nquit"), "printable"},
        {"garbage", "hello", "not an event"},
        {"sequence zero", sealed("Red", redChain(), 100, 0), "sequence"},
    };
    for (const auto& c : cases) {
        // A new gate for each case, with Red's first event already in, so no case depends on the
        // one before.
        EventGate gate = duelGate();
        ASSERT_TRUE(gate.admit(sealed("Red", redChain(), 50, 1)).accepted);
        auto v = gate.admit(c.wire);
        EXPECT_FALSE(v.accepted) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
        EXPECT_EQ(v.reason.rfind("online: ", 0), 0u) << c.what;
        // Turning one away leaves the seat where it was.
        EXPECT_TRUE(gate.admit(sealed("Red", redChain(), 100, 2)).accepted) << c.what;
    }
}

// Random damage to sealed lines, and random bytes: nothing crashes, and only a line that is
// exactly a valid next event is ever admitted.
TEST(EventGate, RandomisedDamageIsNeverAdmitted) {
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 rng(20);
    const std::string good = sealed("Red", redChain(), 77, 1, "dragunit 3 40 -20");
    for (int round = 0; round < 20000; ++round) {
        // Sequence 1 must still be the next one due; on a used gate even the undamaged line would
        // be refused as a repeat.
        EventGate gate = duelGate();
        std::string wire = good;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The position may be one past the end, where only the insertion acts. The + 1 also
            // keeps the divisor above zero when earlier edits have emptied the line.
            std::size_t at = rng() % (wire.size() + 1);
            switch (rng() % 3) {
                case 0: if (at < wire.size()) wire[at] = static_cast<char>(rng() % 256); break;
                case 1: wire.insert(at, 1, static_cast<char>(rng() % 256)); break;
                default: if (at < wire.size()) wire.erase(at, 1 + rng() % 8); break;
            }
        }
        // One round in five drops the edited line for 0 to 1199 random bytes.
        if (round % 5 == 0) {
            wire.resize(rng() % 1200);
            for (char& c : wire) c = static_cast<char>(rng() % 256);
        }
        auto v = gate.admit(wire);
        // Edits can leave the line as it was, by writing the same byte or falling past the end,
        // and then it may rightly be admitted.
        if (wire != good) {
            EXPECT_FALSE(v.accepted) << wire;
        }
        if (!v.accepted) {
            EXPECT_FALSE(v.reason.empty());
        }
    }
}
