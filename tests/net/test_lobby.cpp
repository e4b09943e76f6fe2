// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "net/Lobby.h"
#include "net/LobbyGame.h"
#include "net/SeatKeyChain.h"
#include "ServerFixture.h"

using namespace tarvoss::net;

// Checks the text form of a lobby game, then the lobby itself over a real server connection. The
// first test is pure text: a game encoded and decoded must come back equal, and damaged text must
// give nothing. The others open a Lobby on a link before using it, create a game, and pass the
// tickets from create and join on to leave and close. Refusals are read from an empty result and,
// in places, from the error string.
TEST(LobbyGameText, RoundTripsAndRefusesDamage) {
    LobbyGame g = hostGame("duel");
    g.players = {"alice", "bob", "", ""};
    g.streamId = "0123abcd";
    auto back = decodeLobbyGame("duel", encodeLobbyGame(g));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->map, 10);
    EXPECT_EQ(back->host, "alice");
    EXPECT_EQ(back->seats, "HOON");
    EXPECT_EQ(back->players, g.players);
    EXPECT_EQ(back->streamId, "0123abcd");
    // HOON has two online seats, 1 and 2; bob sits in seat 1, so one is left.
    EXPECT_EQ(back->freeSeats(), 1);
    EXPECT_EQ(back->turnLimitSeconds, 0);
    g.turnLimitSeconds = 120;
    EXPECT_EQ(decodeLobbyGame("duel", encodeLobbyGame(g))->turnLimitSeconds, 120);
    // Each damaged text differs from a good one in one way only.
    const std::string good = "map=1\nhost=a\nseats=HOON\nstream=ab\n";
    // The undamaged text must decode first, or the refusals below would prove nothing. It also
    // shows that the player names and the turn limit may be absent.
    ASSERT_TRUE(decodeLobbyGame("duel", good));
    for (const std::string& damaged : {std::string(""), std::string("garbage"), std::string("map=1\nhost=a\nseats=HOON\n"),
                                      std::string("host=a\nseats=HOON\nstream=ab\n"),
                                      std::string("map=1\nseats=HOON\nstream=ab\n"),
                                      std::string("map=0\nhost=a\nseats=HOON\nstream=ab\n"),
                                      std::string("map=1\nhost=a\nseats=HXON\nstream=ab\n"),
                                      std::string("map=1\nhost=\nseats=HOON\nstream=ab\n"),
                                      std::string("map=1\nhost=a\nseats=NNNN\nstream=ab\n"),
                                      std::string("map=1\nhost=a\nseats=HOON\nstream=../x\n"),
                                      std::string("map=1\nhost=a\nseats=HOON\nstream=ab\nturnlimit=301\n"),
                                      std::string("map=1\nhost=a\nseats=HOON\nstream=ab\nturnlimit=-5\n")})
        EXPECT_FALSE(decodeLobbyGame("duel", damaged)) << damaged;
    // The text is sound here: the name, passed beside it, is refused for its space.
    EXPECT_FALSE(decodeLobbyGame("bad name", encodeLobbyGame(g)));
}

class LobbyTest : public ServerTest {};

TEST_F(LobbyTest, ListsFillsAndClearsAGame) {
    // Two links, so whatever the guest sees of the host's game has come through the server. They
    // are declared before the lobbies built on them and so outlive them.
    auto hostLink = connect(), guestLink = connect();
    Lobby host(*hostLink), guest(*guestLink);
    std::string error;
    ASSERT_TRUE(host.open(&error)) << error;
    ASSERT_TRUE(guest.open(&error)) << error;
    EXPECT_TRUE(guest.games().empty());

    auto tickets = host.create(hostGame("duel"), &error);
    ASSERT_EQ(tickets.size(), 2u) << error;  // the host's own, and Red's
    EXPECT_EQ(tickets[0].seat, kHostSeat);
    EXPECT_EQ(tickets[1].seat, 0);
    // A name already listed cannot be created again, even by the same host; no tickets come back
    // and the error says why.
    EXPECT_TRUE(host.create(hostGame("duel"), &error).empty());
    EXPECT_NE(error.find("already"), std::string::npos);

    auto listed = guest.games();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "duel");
    EXPECT_EQ(listed[0].map, 10);
    EXPECT_EQ(listed[0].host, "alice");
    EXPECT_EQ(listed[0].freeSeats(), 2);

    auto bob = guest.join("duel", 1, "bob", &error);
    ASSERT_TRUE(bob) << error;
    EXPECT_NE(bob->secret, tickets[1].secret);
    EXPECT_FALSE(guest.join("duel", 1, "carol", &error));  // taken
    // The refusal names the player who holds the seat.
    EXPECT_NE(error.find("bob"), std::string::npos);
    EXPECT_FALSE(guest.join("duel", 0, "carol", &error));  // not an online seat
    EXPECT_FALSE(guest.join("duel", 3, "carol", &error));  // nobody plays it
    EXPECT_FALSE(guest.join("nosuch", 1, "carol", &error));
    auto carol = guest.join("duel", 2, "carol", &error);
    ASSERT_TRUE(carol) << error;
    EXPECT_EQ(host.game("duel")->freeSeats(), 0);
    // The server holds each seat's anchor, never its secret.
    auto anchors = host.seatAnchors("duel");
    // Creating the game gave one anchor, although it gave two tickets, and each of the two joins
    // added one: 1 + 1 + 1 = 3.
    EXPECT_EQ(anchors.size(), 3u);
    EXPECT_EQ(anchors[1], SeatKeyChain(bob->secret).anchor());
    for (const auto& [seat, anchor] : anchors)
        for (const auto& secret : {bob->secret, carol->secret, tickets[1].secret}) EXPECT_NE(anchor, secret);

    // A seat is left only with its own secret; leaving frees it.
    SeatTicket forged = *bob;
    // Carol's secret is genuine but belongs to seat 2, so it must not open seat 1.
    forged.secret = carol->secret;
    EXPECT_FALSE(guest.leave(forged, &error));
    ASSERT_TRUE(guest.leave(*bob, &error)) << error;
    EXPECT_TRUE(host.game("duel")->seatFree(1));
    // Leaving removes the anchor along with the player's name.
    EXPECT_EQ(host.seatAnchors("duel").count(1), 0u);

    // Only the host closes the game; then it is gone from every list.
    EXPECT_FALSE(guest.close(*carol, &error));
    // The first ticket, the one for kHostSeat, is what closes the game; carol's seat ticket was
    // not enough.
    ASSERT_TRUE(host.close(tickets[0], &error)) << error;
    EXPECT_TRUE(guest.games().empty());
    EXPECT_TRUE(host.seatAnchors("duel").empty());
    EXPECT_FALSE(guest.join("duel", 1, "bob", &error));
}

TEST_F(LobbyTest, BadRequestsAreRefusedWithAReason) {
    auto link = connect();
    Lobby lobby(*link);
    std::string error;
    ASSERT_TRUE(lobby.open(&error)) << error;
    LobbyGame spaced = hostGame("two words");
    LobbyGame nobody = hostGame("empty", "NNNN");
    LobbyGame nameless = hostGame("nameless");
    nameless.host = "";
    // Each game has one flaw: a space in its name, no seat that anyone plays, or no host.
    for (const LobbyGame& g : {spaced, nobody, nameless}) {
        // Emptied each time, so that a reason left by the previous request cannot pass for this
        // one's.
        error.clear();
        EXPECT_TRUE(lobby.create(g, &error).empty()) << g.name;
        EXPECT_FALSE(error.empty()) << g.name;
    }
    // A good game must exist first, so that the long name and seat 7 are refused for themselves
    // and not because the game is unknown.
    ASSERT_FALSE(lobby.create(hostGame("duel"), &error).empty()) << error;
    EXPECT_FALSE(lobby.join("duel", 1, std::string(kMaxPlayerNameBytes + 1, 'b'), &error));
    EXPECT_FALSE(lobby.join("duel", 7, "bob", &error));
    EXPECT_FALSE(lobby.join("../x", 1, "bob", &error));
}

TEST_F(LobbyTest, ARestartedServerKeepsItsGames) {
    std::string error;
    {
        auto link = connect();
        Lobby lobby(*link);
        ASSERT_TRUE(lobby.open(&error)) << error;
        ASSERT_FALSE(lobby.create(hostGame("kept"), &error).empty()) << error;
        ASSERT_TRUE(lobby.join("kept", 1, "bob", &error)) << error;
    }
    // The first link and lobby are gone by now, so what the new lobby finds can only come from
    // what the server kept.
    restartServer();
    auto link = connect();
    Lobby lobby(*link);
    ASSERT_TRUE(lobby.open(&error)) << error;
    auto g = lobby.game("kept");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->players[1], "bob");
    EXPECT_EQ(g->freeSeats(), 1);
    EXPECT_EQ(lobby.seatAnchors("kept").size(), 2u);
}
