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
    EXPECT_EQ(online::seatsHeldText(given), "duel still holds your seats: only the game's host can close it");
    EXPECT_FALSE(lobby_->holds(hostTickets_[1]) || lobby_->holds(hostTickets_[2]));
    EXPECT_EQ(online::keptTickets(host.g(), "duel").size(), 3u);

    // Once the game is gone, nothing is held in it any more: the secrets go.
    ASSERT_TRUE(lobby_->close(hostTickets_[0], nullptr));
    online::gaveUpSeats(host.g(), online::giveUpSeats(*lobby_, "duel", tickets));
    EXPECT_TRUE(online::keptTickets(host.g(), "duel").empty());
}

namespace {
// The server's link as a stalled server leaves it: every read goes unanswered.
class UnansweredReads final : public net::NatsLink {
public:
    explicit UnansweredReads(net::NatsLink& link) : link_(link) {}
    bool connected() const override { return link_.connected(); }
    bool openBucket(const std::string& b, std::string* e) override { return link_.openBucket(b, e); }
    std::optional<net::KvEntry> get(const std::string&, const std::string&) override { return std::nullopt; }
    net::KvRead read(const std::string&, const std::string&, net::KvEntry*) override { return net::KvRead::Failed; }
    net::KvWrite create(const std::string& b, const std::string& k, const std::string& v) override {
        return link_.create(b, k, v);
    }
    net::KvWrite update(const std::string& b, const std::string& k, const std::string& v, std::uint64_t r) override {
        return link_.update(b, k, v, r);
    }
    bool remove(const std::string& b, const std::string& k) override { return link_.remove(b, k); }
    std::vector<std::string> keys(const std::string& b) override { return link_.keys(b); }
    bool openStream(const std::string& s, const std::string& subject, std::string* e) override {
        return link_.openStream(s, subject, e);
    }
    bool deleteStream(const std::string& s) override { return link_.deleteStream(s); }
    bool publishDurable(const std::string& s, const std::string& d, std::string* e) override {
        return link_.publishDurable(s, d, e);
    }
    bool publishDurableLater(const std::string& s, const std::string& d, std::string* e) override {
        return link_.publishDurableLater(s, d, e);
    }
    std::vector<net::PublishAnswer> takeAnswers(const std::string& s) override { return link_.takeAnswers(s); }
    std::unique_ptr<net::Subscription> readStream(const std::string& s, std::string* e) override {
        return link_.readStream(s, e);
    }
    bool publish(const std::string& s, const std::string& d) override { return link_.publish(s, d); }
    std::unique_ptr<net::Subscription> listen(const std::string& s, std::string* e) override { return link_.listen(s, e); }

private:
    net::NatsLink& link_;
};
}  // namespace

// No answer about the game is not the game gone: the seats may be held still, so the secrets
// stay for another try, and the player is told why.
TEST_F(LobbySeats, NoAnswerFromTheServerKeepsTheSecrets) {
    testing_support::HeadlessGame host;
    online::keepTickets(host.g(), "duel", hostTickets_);
    UnansweredReads stalled(*link_);
    net::Lobby lobby(stalled);
    const auto given = online::giveUpSeats(lobby, "duel", hostTickets_);
    online::gaveUpSeats(host.g(), given);
    EXPECT_FALSE(given.done);
    EXPECT_EQ(online::seatsHeldText(given),
              "duel may still hold your seats: the server did not answer: your seats' secrets are kept for another try");
    EXPECT_EQ(online::keptTickets(host.g(), "duel").size(), 3u);
    EXPECT_TRUE(holdsAny(hostTickets_));
}
