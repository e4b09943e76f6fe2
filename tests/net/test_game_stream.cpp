// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "net/GameStream.h"
#include "net/Lobby.h"
#include "ServerFixture.h"

using namespace tarvoss::net;

namespace {

const char* const kSeatNames[] = {"Red", "Blue", "Yellow", "Green"};
constexpr int kWaitMs = 5000;  // long enough for a loaded machine

struct Client {
    std::unique_ptr<NatsLink> link;
    std::unique_ptr<GameStream> stream;
};

// Opens the game's stream and trusts every held seat, as a client does when it joins.
void trustSeats(GameStream& stream, Lobby& lobby, const std::string& game) {
    for (auto& [seat, anchor] : lobby.seatAnchors(game)) stream.gate().trustSeat(kSeatNames[seat], anchor);
}

// A client's stream of the game, its seats trusted from the lobby unless `trusting` is false.
void openStream(Client& c, Lobby& lobby, const std::string& game, bool trusting = true) {
    std::string error;
    auto listed = lobby.game(game);
    ASSERT_TRUE(listed) << game;
    c.stream = std::make_unique<GameStream>(*c.link, *listed);
    ASSERT_TRUE(c.stream->open(&error)) << error;
    if (trusting) trustSeats(*c.stream, lobby, game);
}

// Reads until `count` verdicts came (or the wait ran out): "Red 120 tapat 1 1" for an admitted
// event, "refused: REASON" for one turned away.
std::vector<std::string> readVerdicts(GameStream& stream, std::size_t count, int waitMs = kWaitMs) {
    std::vector<std::string> out;
    while (out.size() < count) {
        auto v = stream.next(waitMs);
        if (!v) break;
        if (v->accepted) out.push_back(v->event.seat + " " + std::to_string(v->event.step) + " " + v->event.content);
        else out.push_back(v->reason.empty() ? "refused quietly" : "refused: " + v->reason);
    }
    return out;
}

// Stops the process and waits until it has stopped (a stop lands on a loaded machine a moment
// after it is sent).
bool holdStill(pid_t pid) {
    if (kill(pid, SIGSTOP) != 0) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::size_t close = text.rfind(')');
        if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

class GameStreamTest : public ServerTest {
protected:
    // The game "duel" made by a host (Red its own seat, Blue free), with a guest's lobby open.
    struct Duel {
        Client host, guest;
        std::unique_ptr<Lobby> hostLobby, guestLobby;
        std::vector<SeatTicket> tickets;
    };
    void makeDuel(Duel& d) {
        d.host = {connect(), nullptr};
        d.guest = {connect(), nullptr};
        d.hostLobby = std::make_unique<Lobby>(*d.host.link);
        d.guestLobby = std::make_unique<Lobby>(*d.guest.link);
        std::string error;
        ASSERT_TRUE(d.hostLobby->open(&error) && d.guestLobby->open(&error)) << error;
        d.tickets = d.hostLobby->create(hostGame("duel", "HONN"), &error);
        ASSERT_EQ(d.tickets.size(), 2u) << error;
    }
};

TEST_F(GameStreamTest, EveryClientSeesTheSameEventsAndRefusesAForgedOne) {
    Duel d;
    ASSERT_NO_FATAL_FAILURE(makeDuel(d));
    Client &host = d.host, &guest = d.guest;
    Lobby &hostLobby = *d.hostLobby, &guestLobby = *d.guestLobby;
    const auto& tickets = d.tickets;
    std::string error;
    auto blue = guestLobby.join("duel", 1, "bob", &error);
    ASSERT_TRUE(blue) << error;
    openStream(host, hostLobby, "duel");
    openStream(guest, guestLobby, "duel");
    const SeatKeyChain red(tickets[1].secret), blueKeys(blue->secret);

    EXPECT_EQ(host.stream->publish("Red", red, 100, "tapat 400 240"), "");
    ASSERT_TRUE(host.stream->waitUntilKept(kWaitMs));  // two screens' events: kept in the order the server took them
    EXPECT_EQ(guest.stream->publish("Blue", blueKeys, 900, "drag 1 2 3 4"), "");
    ASSERT_TRUE(guest.stream->waitUntilKept(kWaitMs));
    // Blue's player tries to move a Red unit, with Blue's next key and with Red's key already
    // seen in the stream: neither is Red's next key.
    for (const std::string& key : {blueKeys.key(2), red.key(1)}) {
        std::string forged = sealEnvelope({"duel", "Red", 950, 2, "dragunit 1 500 0", "", ""}, key);
        ASSERT_TRUE(guest.link->publishDurable(gameEventSubject(*guestLobby.game("duel")), forged, &error)) << error;
    }
    EXPECT_EQ(host.stream->publish("Red", red, 1000, "key back"), "");
    ASSERT_TRUE(host.stream->waitUntilKept(kWaitMs));

    const std::string refused = "refused: online: event for Red turned away: wrong code";
    const std::vector<std::string> expected = {"Red 100 tapat 400 240", "Blue 900 drag 1 2 3 4", refused, refused,
                                               "Red 1000 key back"};
    EXPECT_EQ(readVerdicts(*host.stream, 5), expected);
    EXPECT_EQ(readVerdicts(*guest.stream, 5), expected);

    // The events outlive the server: a client coming back after a restart reads them all again.
    host = {};
    guest = {};
    restartServer();
    Client late{connect(), nullptr};
    Lobby lateLobby(*late.link);
    ASSERT_TRUE(lateLobby.open(&error)) << error;
    openStream(late, lateLobby, "duel");
    EXPECT_EQ(readVerdicts(*late.stream, 5), expected);
    // ... and goes on numbering Red's events after the last one kept.
    EXPECT_EQ(late.stream->publish("Red", red, 1100, "tapat 5 5"), "");
    EXPECT_EQ(readVerdicts(*late.stream, 1), std::vector<std::string>{"Red 1100 tapat 5 5"});
}

// A game whose listing vanished without being closed leaves its stream behind: a new game of
// that name gets a stream of its own, empty, not the old game's events.
TEST_F(GameStreamTest, ANewGameOfAnOldNameStartsOnAnEmptyStream) {
    Client host{connect(), nullptr};
    Lobby lobby(*host.link);
    std::string error;
    ASSERT_TRUE(lobby.open(&error)) << error;
    const LobbyGame g = hostGame("again", "HCNN");
    auto first = lobby.create(g, &error);
    ASSERT_EQ(first.size(), 2u) << error;
    openStream(host, lobby, "again");
    ASSERT_EQ(host.stream->publish("Red", SeatKeyChain(first[1].secret), 10, "tapat 1 1"), "");
    ASSERT_EQ(readVerdicts(*host.stream, 1).size(), 1u);
    host.stream.reset();
    ASSERT_TRUE(host.link->remove("tarvoss-games", "again"));

    auto second = lobby.create(g, &error);
    ASSERT_EQ(second.size(), 2u) << error;
    openStream(host, lobby, "again");
    auto leftOver = readVerdicts(*host.stream, 1, 1000);
    EXPECT_TRUE(leftOver.empty()) << leftOver.front();
}

// A screen that opened its stream before a seat's anchor was there learns the seats again when
// that seat is first heard, instead of refusing the event and every later one as out of order.
TEST_F(GameStreamTest, AnEventForASeatNotYetKnownIsTakenOnceTheSeatsAreLearntAgain) {
    Duel d;
    ASSERT_NO_FATAL_FAILURE(makeDuel(d));
    Client &host = d.host, &guest = d.guest;
    Lobby& guestLobby = *d.guestLobby;
    const auto& tickets = d.tickets;
    std::string error;
    openStream(host, *d.hostLobby, "duel");
    ASSERT_NO_FATAL_FAILURE(openStream(guest, guestLobby, "duel", false));  // no seat trusted yet
    auto listed = guestLobby.game("duel");
    int relearnt = 0;
    guest.stream->relearnSeatsWith([&] {  // the anchors are there from the second reading on
        if (++relearnt >= 2) trustSeats(*guest.stream, guestLobby, "duel");
        guest.stream->seatsLearned();
    });
    const SeatKeyChain red(tickets[1].secret);
    // A forgery for a seat nobody holds comes first and uses up the learning of this second,
    // which finds no anchor yet: Red's events right behind it are held, not dropped, and taken
    // at the next learning.
    const std::string forged = sealEnvelope({"duel", "Green", 90, 1, "tapat 1 1", "", ""}, red.key(1));
    ASSERT_TRUE(host.link->publishDurable(gameEventSubject(*listed), forged, &error)) << error;
    EXPECT_EQ(readVerdicts(*guest.stream, 1),
              std::vector<std::string>{"refused: online: event for Green turned away: nobody holds that seat"});
    EXPECT_EQ(host.stream->publish("Red", red, 100, "tapat 400 240"), "");
    EXPECT_EQ(host.stream->publish("Red", red, 120, "key back"), "");
    std::vector<std::string> taken, refused;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (taken.size() < 2 && std::chrono::steady_clock::now() < until) {
        auto v = guest.stream->next(100);
        if (v && v->accepted) taken.push_back(v->event.seat + " " + std::to_string(v->event.step) + " " + v->event.content);
        else if (v && !v->reason.empty()) refused.push_back(v->reason);
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"Red 100 tapat 400 240", "Red 120 key back"}));
    EXPECT_EQ(refused, std::vector<std::string>{});
    EXPECT_EQ(relearnt, 2);
}

// The seats are learnt off the frame; meanwhile the battle trusts them another way (its catch-up
// reads the lobby itself). Red's later events wait behind its held first one, so none of them
// is turned away as out of order, and all are taken in order once the learning is done.
TEST_F(GameStreamTest, EventsBehindAHeldOneWaitForItEvenWhenTheSeatIsTrustedMeanwhile) {
    Duel d;
    ASSERT_NO_FATAL_FAILURE(makeDuel(d));
    Client &host = d.host, &guest = d.guest;
    openStream(host, *d.hostLobby, "duel");
    ASSERT_NO_FATAL_FAILURE(openStream(guest, *d.guestLobby, "duel", false));  // no seat trusted yet
    bool asked = false;
    guest.stream->relearnSeatsWith([&] { asked = true; });  // answered later, as a background job is
    const SeatKeyChain red(d.tickets[1].secret);
    std::vector<std::string> taken, refused;
    auto readFor = [&](int ms, std::size_t enough) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (taken.size() < enough && std::chrono::steady_clock::now() < until) {
            auto v = guest.stream->next(50);
            if (v && v->accepted) taken.push_back(v->event.seat + " " + std::to_string(v->event.step));
            else if (v && !v->reason.empty()) refused.push_back(v->reason);
        }
    };
    EXPECT_EQ(host.stream->publish("Red", red, 100, "tapat 400 240"), "");
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!asked && std::chrono::steady_clock::now() < until) guest.stream->next(50);
    ASSERT_TRUE(asked);
    trustSeats(*guest.stream, *d.guestLobby, "duel");
    EXPECT_EQ(host.stream->publish("Red", red, 120, "key back"), "");
    EXPECT_EQ(host.stream->publish("Red", red, 140, "tapat 1 1"), "");
    readFor(1000, 1);  // they arrive and wait
    EXPECT_EQ(taken, std::vector<std::string>{});
    guest.stream->seatsLearned();
    readFor(kWaitMs, 3);
    EXPECT_EQ(taken, (std::vector<std::string>{"Red 100", "Red 120", "Red 140"}));
    EXPECT_EQ(refused, std::vector<std::string>{});
}

// Events are sent without waiting for the server to keep them. A server that answers nothing in
// time (frozen here) makes them fail: they and everything sent after them go again, in order, so
// every receiver takes each event once, in order, and turns the late copies away as repeats,
// saying so once for the resend.
TEST_F(GameStreamTest, EventsTheServerDidNotAnswerInTimeAreSentAgainInOrder) {
    Duel d;
    ASSERT_NO_FATAL_FAILURE(makeDuel(d));
    openStream(d.host, *d.hostLobby, "duel");
    openStream(d.guest, *d.guestLobby, "duel");
    GameStream& host = *d.host.stream;
    const SeatKeyChain red(d.tickets[1].secret);
    ASSERT_EQ(host.publish("Red", red, 100, "tapat 1 1"), "");
    ASSERT_EQ(readVerdicts(host, 1), std::vector<std::string>{"Red 100 tapat 1 1"});
    ASSERT_TRUE(host.waitUntilKept(kWaitMs));

    ASSERT_TRUE(holdStill(server_->pid()));
    EXPECT_EQ(host.publish("Red", red, 110, "tapat 2 2"), "");
    EXPECT_EQ(host.publish("Red", red, 120, "tapat 3 3"), "");
    EXPECT_EQ(host.unsettled(), 2u);
    std::vector<std::string> said;  // the host's own lines while the server is away
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * kWaitMs);
    while (said.empty() && std::chrono::steady_clock::now() < until)
        if (auto v = host.next(50); v && !v->accepted) said.push_back(v->reason);
    for (int i = 0; i < 5; ++i) host.next(50);  // the resend goes 100 ms after the failure
    ASSERT_EQ(kill(server_->pid(), SIGCONT), 0);
    EXPECT_EQ(said, std::vector<std::string>{
                        "online: the server did not keep the event: Timeout; sending Red's events again from event 2"});

    const std::vector<std::string> once = {"Red 110 tapat 2 2", "Red 120 tapat 3 3",
                                           "refused: online: event for Red turned away: a repeat of event 2",
                                           "refused quietly"};
    EXPECT_EQ(readVerdicts(*d.guest.stream, 5), (std::vector<std::string>{"Red 100 tapat 1 1", once[0], once[1], once[2], once[3]}));
    EXPECT_EQ(readVerdicts(host, 4), once);
    EXPECT_TRUE(host.waitUntilKept(kWaitMs));
}
