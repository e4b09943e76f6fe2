// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Headless games on the lobby screen, each its own machine, all against one real server: the
// test steps them side by side, a frame each, until what it waits for has happened.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/ServerFixture.h"
#include "online/OnlineBattle.h"
#include "screens/LobbyScreen.h"
#include "screens/MainMenu.h"
#include "screens/Screens.h"
#include "support/HeadlessGame.h"

class LobbyScreenTest : public ServerTest {
protected:
    // A game on the lobby screen, named and connected to the test's server.
    testing_support::HeadlessGame& player(const std::string& name) {
        testing_support::HeadlessGame::Setup setup;
        setup.seed = 21 + games_.size();
        games_.push_back(std::make_unique<testing_support::HeadlessGame>(setup));
        testing_support::HeadlessGame& game = *games_.back();
        tarvoss::Game& g = game.g();
        tarvoss::closeMainMenu(g);  // as the menu's ONLINE would
        tarvoss::lobbyScreen(g);
        EXPECT_TRUE(tarvoss::lobbySetName(g, name));
        tarvoss::lobbyConnect(g, server_->url());
        EXPECT_TRUE(until([&] { return session(game).lobby != nullptr; })) << session(game).message;
        return game;
    }
    static tarvoss::LobbySession& session(testing_support::HeadlessGame& game) {
        return *tarvoss::lobbySession(game.g());
    }
    // Steps every game a frame at a time until the condition holds, for at most thirty seconds
    // (a loaded machine, a sanitizer build).
    bool until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            for (auto& game : games_) game->pf().stepFrame();
        }
        return true;
    }
    static bool lists(testing_support::HeadlessGame& game, const std::string& row) {
        for (const auto& shown : tarvoss::lobbyRows(game.g()))
            if (shown == row) return true;
        return false;
    }
    static tarvoss::OnlineChoices duelOnMap10() {
        tarvoss::OnlineChoices c;
        c.players = {"Human", "Online", "None", "None"};
        c.teams = {tarvoss::Team::None, tarvoss::Team::None, tarvoss::Team::None, tarvoss::Team::None};
        c.computers = {"Standard", "Standard", "Standard", "Standard"};
        c.map = 10;
        return c;
    }

    static bool playing(testing_support::HeadlessGame& game) {
        auto* s = tarvoss::lobbySession(game.g());
        return s && s->battle && s->battle->phase() == tarvoss::online::OnlineBattle::Phase::Playing;
    }
    // Alice hosts "duel" on map 10, bob joins Blue from the list, and the battle opens on both.
    bool duel(testing_support::HeadlessGame& alice, testing_support::HeadlessGame& bob) {
        tarvoss::lobbyCreate(alice.g(), "duel", duelOnMap10());
        if (!until([&] { return !tarvoss::lobbyRows(bob.g()).empty(); })) return false;
        tarvoss::lobbyJoin(bob.g(), "duel", 1);
        return until([&] { return playing(alice) && playing(bob); });
    }

    void TearDown() override {
        for (auto& game : games_) tarvoss::endLobbySession(game->g());
        games_.clear();  // before the server goes
        ServerTest::TearDown();
    }

    std::vector<std::unique_ptr<testing_support::HeadlessGame>> games_;
};
