// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two or more headless games in one test, each with its own connection to a real server,
// playing one online battle: the test steps them in turn, a frame each, as separate machines
// would run side by side.
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "driver/BattleStart.h"
#include "net/Lobby.h"
#include "net/ServerFixture.h"
#include "online/ChatChannel.h"
#include "online/OnlineBattle.h"
#include "support/HeadlessGame.h"

struct OnlineClient {
    std::unique_ptr<testing_support::HeadlessGame> game;
    std::shared_ptr<tarvoss::net::NatsLink> link;
    std::shared_ptr<tarvoss::net::Lobby> lobby;
    std::vector<tarvoss::net::SeatTicket> tickets;
    std::unique_ptr<tarvoss::online::OnlineBattle> battle;
    std::string name;  // who speaks in the battle's chat from here; none for a spectator
    std::unique_ptr<tarvoss::online::ChatChannel> chat;
    std::vector<std::int64_t> played;  // the steps of the other screens' input played here

    tarvoss::Game& g() const { return game->g(); }
    bool sees(const std::string& text) const {
        for (const auto& line : game->g().pf.console.lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

class OnlineBattleTest : public ServerTest {
protected:
    static constexpr const char* kGame = "duel";

    // The host of a game on map 10 with the given seats ('O' for a player online).
    OnlineClient& host(const std::string& seats = "HONN", int turnLimitSeconds = 0) {
        OnlineClient& c = newClient();
        std::string error;
        auto game = hostGame(kGame, seats);
        game.turnLimitSeconds = turnLimitSeconds;
        c.tickets = c.lobby->create(game, &error);
        EXPECT_FALSE(c.tickets.empty()) << error;
        c.name = game.host;
        seats_ = seats;
        return c;
    }
    OnlineClient& join(int seat, const std::string& name = "bob") {
        OnlineClient& c = newClient();
        std::string error;
        auto ticket = c.lobby->join(kGame, seat, name, &error);
        EXPECT_TRUE(ticket) << error;
        if (ticket) c.tickets = {*ticket};
        c.name = name;
        return c;
    }
    // A client that comes back to a seat with the ticket it kept.
    OnlineClient& rejoin(const std::vector<tarvoss::net::SeatTicket>& tickets) {
        OnlineClient& c = newClient();
        c.tickets = tickets;
        const bool hosting = std::any_of(tickets.begin(), tickets.end(),
                                         [](const auto& t) { return t.seat == tarvoss::net::kHostSeat; });
        c.name = hosting ? "alice" : "bob";
        return c;
    }
    // A client with no tickets watches: with the fog off, or as watchAs sees it.
    void start(OnlineClient& c, const std::string& watchAs = "") {
        tarvoss::online::OnlineBattleSetup s;
        s.link = c.link.get();
        s.lobby = c.lobby;
        s.game = kGame;
        s.tickets = c.tickets;
        s.watchAs = tarvoss::colourOrNone(watchAs);
        s.silentLimitMs = s.openingLimitMs = 20'000;
        s.remotePlayed = [&c](const std::string&, std::int64_t step) { c.played.push_back(step); };
        tarvoss::BattleRequest request;
        request.skirmish = 10;
        request.players = seats_;
        for (char& l : request.players)
            if (l == 'O') l = 'H';
        tarvoss::Game& g = c.g();
        s.openBattle = [&g, request](std::string* error) { return tarvoss::startBattle(g, request, error); };
        c.battle = std::make_unique<tarvoss::online::OnlineBattle>(g, std::move(s));
        std::string error;
        ASSERT_TRUE(c.battle->start(&error)) << error;
        // The battle's chat, as a session opens it beside the battle.
        auto game = c.lobby->game(kGame);
        ASSERT_TRUE(game);
        c.chat = std::make_unique<tarvoss::online::ChatChannel>(g, *c.link, c.name, tarvoss::net::gameChatRoom(*game),
                                                                game->name);
        ASSERT_TRUE(c.chat->open(&error)) << error;
    }

    // Steps every running client a frame at a time until the condition holds; false when it
    // does not within the frames given.
    bool stepUntil(const std::function<bool()>& done, int rounds = 4000) {
        for (int i = 0; i < rounds; ++i) {
            if (done()) return true;
            for (auto& c : clients_)
                if (c->battle) c->game->pf().stepFrame();
        }
        return done();
    }
    bool playing(const OnlineClient& c) const {
        return c.battle && c.battle->phase() == tarvoss::online::OnlineBattle::Phase::Playing;
    }
    static bool turnOf(const OnlineClient& c, const char* colour) { return tarvoss::colourName(c.g().battle.WhoseTurn) == colour; }

    void TearDown() override {
        if (HasFailure())
            for (std::size_t i = 0; i < clients_.size(); ++i)
                for (const auto& line : clients_[i]->g().pf.console.lines())
                    if (line.rfind("online:", 0) == 0) std::cerr << "client " << i << ": " << line << "\n";
        clients_.clear();  // before the server goes
        ServerTest::TearDown();
    }

private:
    OnlineClient& newClient() {
        auto c = std::make_unique<OnlineClient>();
        testing_support::HeadlessGame::Setup setup;
        setup.seed = 11 + clients_.size();  // each machine has its own; the battle takes the host's
        c->game = std::make_unique<testing_support::HeadlessGame>(setup);
        c->link = connect();
        c->lobby = tarvoss::net::lobbyKeeping(c->link);
        std::string error;
        EXPECT_TRUE(c->lobby->open(&error)) << error;
        clients_.push_back(std::move(c));
        return *clients_.back();
    }

protected:
    std::vector<std::unique_ptr<OnlineClient>> clients_;
    std::string seats_ = "HONN";
};
