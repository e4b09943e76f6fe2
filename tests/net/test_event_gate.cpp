#include <gtest/gtest.h>

#include <random>

#include "net/EventGate.h"

using namespace tarvoss::net;

namespace {

const std::string kRedSecret = "red-secret", kBlueSecret = "blue-secret";

std::string sealed(const std::string& seat, const std::string& secret, std::uint64_t step, std::uint64_t sequence,
                   const std::string& content = "tapat 400 240", const std::string& game = "duel") {
    return sealEnvelope({game, seat, step, sequence, content, ""}, secret);
}

EventGate duelGate() {
    EventGate gate("duel");
    gate.trustSeat("Red", kRedSecret);
    gate.trustSeat("Blue", kBlueSecret);
    return gate;
}

}  // namespace

TEST(EventGate, SealedEventsRoundTrip) {
    EventGate gate = duelGate();
    auto v = gate.admit(sealed("Red", kRedSecret, 120, 1, "drag 10 20 30 40"));
    ASSERT_TRUE(v.accepted) << v.reason;
    EXPECT_EQ(v.event.seat, "Red");
    EXPECT_EQ(v.event.step, 120u);
    EXPECT_EQ(v.event.content, "drag 10 20 30 40");
    // Each seat counts its own events.
    EXPECT_TRUE(gate.admit(sealed("Blue", kBlueSecret, 130, 1)).accepted);
    EXPECT_TRUE(gate.admit(sealed("Red", kRedSecret, 130, 2)).accepted);
    EXPECT_EQ(gate.lastSequence("Red"), 2u);
}

TEST(EventGate, TurnsAwayWhatASeatDidNotSend) {
    struct Case {
        const char* what;
        std::string wire;
        const char* reason;
    };
    std::string tampered = sealed("Red", kRedSecret, 100, 2, "tapat 1 1");
    tampered.replace(tampered.rfind("1 1"), 3, "9 9");
    std::string longContent(kMaxContentBytes + 1, 'x');
    const Case cases[] = {
        {"Blue's secret on a Red event", sealed("Red", kBlueSecret, 100, 2), "wrong code"},
        {"no secret at all", sealed("Red", "", 100, 2), "wrong code"},
        {"content changed after sealing", tampered, "wrong code"},
        {"a seat nobody holds", sealed("Green", kRedSecret, 100, 1), "nobody holds"},
        {"another game", sealed("Red", kRedSecret, 100, 2, "tapat 1 1", "other"), "another game"},
        {"a repeat", sealed("Red", kRedSecret, 100, 1), "repeat"},
        {"a gap", sealed("Red", kRedSecret, 100, 3), "out of order"},
        {"a step going back", sealed("Red", kRedSecret, 10, 2), "step goes back"},
        {"oversized content", sealed("Red", kRedSecret, 100, 2, longContent), "too large"},
        {"oversized line", std::string(kMaxEnvelopeBytes + 1, 'a'), "too large"},
        {"two lines", sealed("Red", kRedSecret, 100, 2, "tapat 1 1\nquit"), "printable"},
        {"garbage", "hello", "not an event"},
        {"sequence zero", sealed("Red", kRedSecret, 100, 0), "sequence"},
    };
    for (const auto& c : cases) {
        EventGate gate = duelGate();
        ASSERT_TRUE(gate.admit(sealed("Red", kRedSecret, 50, 1)).accepted);
        auto v = gate.admit(c.wire);
        EXPECT_FALSE(v.accepted) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
        EXPECT_EQ(v.reason.rfind("online: ", 0), 0u) << c.what;
        // Turning one away leaves the seat where it was.
        EXPECT_TRUE(gate.admit(sealed("Red", kRedSecret, 100, 2)).accepted) << c.what;
    }
}

// Random damage to sealed lines, and random bytes: nothing crashes, and only a line that is
// exactly a valid next event is ever admitted.
TEST(EventGate, RandomisedDamageIsNeverAdmitted) {
    std::mt19937 rng(20);
    const std::string good = sealed("Red", kRedSecret, 77, 1, "dragunit 3 40 -20");
    for (int round = 0; round < 20000; ++round) {
        EventGate gate = duelGate();
        std::string wire = good;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = rng() % (wire.size() + 1);
            switch (rng() % 3) {
                case 0: if (at < wire.size()) wire[at] = static_cast<char>(rng() % 256); break;
                case 1: wire.insert(at, 1, static_cast<char>(rng() % 256)); break;
                default: if (at < wire.size()) wire.erase(at, 1 + rng() % 8); break;
            }
        }
        if (round % 5 == 0) {
            wire.resize(rng() % 1200);
            for (char& c : wire) c = static_cast<char>(rng() % 256);
        }
        auto v = gate.admit(wire);
        if (wire != good) {
            EXPECT_FALSE(v.accepted) << wire;
        }
        if (!v.accepted) {
            EXPECT_FALSE(v.reason.empty());
        }
    }
}
