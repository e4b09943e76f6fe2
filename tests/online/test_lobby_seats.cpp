// SPDX-License-Identifier: GPL-3.0-or-later
// Giving up seats against a real server, as the command line's --leave and the lobby's Leave
// both do: nothing is held afterwards, and the secrets kept here go only once nothing is.
#include <gtest/gtest.h>

#include "net/ServerFixture.h"
#include "online/LobbySeats.h"
#include "online/OnlinePlayer.h"
#include "support/HeadlessGame.h"

using namespace tarvoss;

class LobbySeats : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        link_ = connect();
        lobby_ = std::make_unique<net::Lobby>(*link_);
        std::string error;
        ASSERT_TRUE(lobby_->open(&error)) << error;
        hostTickets_ = lobby_->create(hostGame("duel", "HHON"), &error);  // the host plays Red and Blue here
        ASSERT_EQ(hostTickets_.size(), 3u) << error;
        auto joined = lobby_->join("duel", 2, "bob", &error);
        ASSERT_TRUE(joined) << error;
        bobTicket_ = *joined;
    }
    bool holdsAny(const std::vector<net::SeatTicket>& tickets) {
        for (const auto& t : tickets)
            if (lobby_->holds(t)) return true;
        return false;
    }
    std::unique_ptr<net::NatsLink> link_;
    std::unique_ptr<net::Lobby> lobby_;
    std::vector<net::SeatTicket> hostTickets_;
    net::SeatTicket bobTicket_;
};

TEST_F(LobbySeats, APlayerLeavesTheirSeatAndTheHostClosesTheGameWithEveryOneOfItsSeats) {
    testing_support::HeadlessGame bob, host;
    online::joinedGame(bob.g(), bobTicket_);
    EXPECT_TRUE(bob.hasConsoleLine("online: joined duel as Yellow"));
    ASSERT_EQ(online::keptTickets(bob.g(), "duel").size(), 1u);

    online::gaveUpSeats(bob.g(), online::giveUpSeats(*lobby_, "duel", {bobTicket_}));
    EXPECT_TRUE(bob.hasConsoleLine("online: left duel"));
    EXPECT_FALSE(lobby_->holds(bobTicket_));
    EXPECT_TRUE(lobby_->game("duel")->seatFree(2));
    EXPECT_TRUE(online::keptTickets(bob.g(), "duel").empty());

    online::createdGame(host.g(), *lobby_->game("duel"), hostTickets_);
    const auto given = online::giveUpSeats(*lobby_, "duel", online::keptTickets(host.g(), "duel"));
    online::gaveUpSeats(host.g(), given);
    EXPECT_TRUE(given.closed && given.done) << given.error;
    EXPECT_TRUE(host.hasConsoleLine("online: game duel closed"));
    EXPECT_FALSE(lobby_->game("duel"));
    EXPECT_FALSE(holdsAny(hostTickets_));
    EXPECT_TRUE(online::keptTickets(host.g(), "duel").empty());
}

// A host's ticket that no longer closes the game (its secret not the one the server knows):
// the host's seats are still given up one by one, and the secrets stay, since the game is open.
TEST_F(LobbySeats, AHostWhoseTicketCannotCloseTheGameStillGivesUpItsSeats) {
    testing_support::HeadlessGame host;
    auto tickets = hostTickets_;
    tickets[0].secret = net::newSecret();
    online::keepTickets(host.g(), "duel", tickets);
    const auto given = online::giveUpSeats(*lobby_, "duel", tickets);
    online::gaveUpSeats(host.g(), given);
    EXPECT_FALSE(given.done);
    EXPECT_EQ(given.error, "only the game's host can close it");
    EXPECT_EQ(given.left, 2);
    EXPECT_FALSE(lobby_->holds(hostTickets_[1]) || lobby_->holds(hostTickets_[2]));
    EXPECT_EQ(online::keptTickets(host.g(), "duel").size(), 3u);

    // Once the game is gone, nothing is held in it any more: the secrets go.
    ASSERT_TRUE(lobby_->close(hostTickets_[0], nullptr));
    online::gaveUpSeats(host.g(), online::giveUpSeats(*lobby_, "duel", tickets));
    EXPECT_TRUE(online::keptTickets(host.g(), "duel").empty());
}
