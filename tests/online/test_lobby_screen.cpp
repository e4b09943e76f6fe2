// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "LobbyFixture.h"
#include "driver/StateDump.h"
#include "net/Lobby.h"
#include "online/OnlinePlayer.h"
#include "platform/Display.h"

using tarvoss::online::OnlineBattle;

TEST_F(LobbyScreenTest, ListsFillsAndClearsAGame) {
    auto& alice = player("alice");
    auto& bob = player("bob");
    tarvoss::lobbyCreate(alice.g(), "duel", duelOnMap10());
    const std::string open = "duel   map 10, The Battlefield   host alice   1 free";
    ASSERT_TRUE(until([&] { return lists(bob, open) && session(alice).game == "duel"; })) << session(alice).message;
    EXPECT_EQ(alice.g().app.online.game, "duel");

    // A second game, closed again by its host: it leaves every list.
    tarvoss::lobbyCreate(bob.g(), "spare", duelOnMap10());
    ASSERT_TRUE(until([&] { return lists(alice, "spare   map 10, The Battlefield   host bob   1 free") && session(bob).game == "spare"; }));
    tarvoss::lobbyLeave(bob.g());
    ASSERT_TRUE(until([&] { return session(bob).game.empty() && !lists(alice, "spare   map 10, The Battlefield   host bob   1 free"); }));
    EXPECT_TRUE(bob.hasConsoleLine("online: game spare closed"));
    // A host who walks away from the lobby before the battle closes the game too.
    auto& carol = player("carol");
    auto timed = duelOnMap10();
    timed.turnLimitSeconds = 120;
    tarvoss::lobbyCreate(carol.g(), "trio", timed);
    const std::string trio = "trio   map 10, The Battlefield   host carol   1 free   2 min a turn";
    ASSERT_TRUE(until([&] { return session(carol).game == "trio" && lists(alice, trio); }));
    carol.tap("lobbyBack");
    EXPECT_EQ(carol.g().app.screen, "mainMenu");
    EXPECT_EQ(carol.g().app.activeListeners, 5);  // the menu's, and nothing of the lobby
    ASSERT_TRUE(until([&] { return !lists(alice, trio); }));

    // Bob takes the free seat with its button; every seat taken, the battle opens on both.
    ASSERT_TRUE(until([&] { return lists(bob, open) && bob.script("tap joinBlue-duel"); })) << bob.error();
    ASSERT_TRUE(until([&] {
        return session(alice).battle && session(bob).battle &&
               session(alice).battle->phase() == OnlineBattle::Phase::Playing &&
               session(bob).battle->phase() == OnlineBattle::Phase::Playing;
    })) << session(bob).message;
    EXPECT_EQ(bob.g().app.online.seats, std::vector<std::string>{"Blue"});
    EXPECT_EQ(alice.g().app.screen, "battle");
    EXPECT_EQ(bob.g().app.screen, "battle");
    EXPECT_EQ(bob.g().battle.colour("Blue").player, "Human");  // the online seat is a human's
    EXPECT_EQ(alice.g().battle.mapSelected, 10);
}

TEST_F(LobbyScreenTest, ASeatAlreadyTakenOrAServerNotThereIsSaidInOneLine) {
    auto& alice = player("alice");
    tarvoss::lobbyCreate(alice.g(), "duel", duelOnMap10());
    ASSERT_TRUE(until([&] { return session(alice).game == "duel"; }));
    // Someone else took Blue between the list and the tap.
    {
        auto link = connect();
        tarvoss::net::Lobby other(*link);
        std::string error;
        ASSERT_TRUE(other.open(&error) && other.join("duel", 1, "carol", &error)) << error;
    }
    auto& bob = player("bob");
    tarvoss::lobbyJoin(bob.g(), "duel", 1);
    ASSERT_TRUE(until([&] { return !session(bob).connecting; }));
    EXPECT_TRUE(session(bob).game.empty());
    EXPECT_EQ(session(bob).message, "Cannot join duel: that seat is taken by carol");

    // A server that is not there: the screen keeps running and says so.
    tarvoss::Game& g = bob.g();
    tarvoss::lobbyConnect(g, "nats://127.0.0.1:1");
    EXPECT_TRUE(session(bob).connecting);
    ASSERT_TRUE(until([&] { return !session(bob).connecting; }));
    EXPECT_TRUE(session(bob).messageIsError);
    EXPECT_NE(session(bob).message.find("cannot connect to nats://127.0.0.1:1"), std::string::npos) << session(bob).message;
    tarvoss::lobbyConnect(g, "nats://bob:secret@127.0.0.1:4222");
    EXPECT_NE(session(bob).message.find("not in the address"), std::string::npos) << session(bob).message;
    EXPECT_EQ(g.app.online.server, server_->url());  // still on the server it had
}

TEST_F(LobbyScreenTest, TheNameIsKeptAndAskedForWhenThereIsNone) {
    testing_support::HeadlessGame::Setup setup;
    games_.push_back(std::make_unique<testing_support::HeadlessGame>(setup));
    auto& first = *games_.back();
    tarvoss::lobbyScreen(first.g());
    EXPECT_TRUE(first.g().pf.input.typing());  // no name yet: the name field has the keys
    ASSERT_TRUE(first.script("type bad!\nkey enter\nwait 50"));
    EXPECT_TRUE(session(first).player.empty());
    EXPECT_TRUE(session(first).messageIsError);
    ASSERT_TRUE(first.script("tap nameField\nkey erase\nkey erase\ntype d 2\nkey enter\nwait 50"));
    EXPECT_EQ(session(first).player, "bad 2") << session(first).message;
    tarvoss::lobbyBack(first.g());
    EXPECT_EQ(first.g().screens->lobby, nullptr);

    setup.dataDir = first.dataDir();
    games_.push_back(std::make_unique<testing_support::HeadlessGame>(setup));
    auto& again = *games_.back();
    tarvoss::lobbyScreen(again.g());
    EXPECT_EQ(session(again).player, "bad 2");
    EXPECT_FALSE(again.g().pf.input.typing());
}

// A game's name field holds as many characters as a game's name may have, and no more.
TEST_F(LobbyScreenTest, TheGameNameFieldStopsAtTheLongestName) {
    games_.push_back(std::make_unique<testing_support::HeadlessGame>());
    auto& game = *games_.back();
    tarvoss::lobbyScreen(game.g());
    ASSERT_TRUE(tarvoss::lobbySetName(game.g(), "alice"));
    // "alice" suggested, and forty letters more typed after it.
    ASSERT_TRUE(game.script("tap gameNameField\ntype abcdefghijklmnopqrstuvwxyzabcdefghijklmn\nkey enter\nwait 50"))
        << game.error();
    std::string shown;
    tv::forEachObject(game.g().pf.display.stage(), [&](tv::DisplayObject& obj) {
        if (obj.name == "gameNameFieldText") shown = static_cast<tv::Text&>(obj).text();
    });
    EXPECT_EQ(shown, "aliceabcdefghijklmnopqrstuvwxyza");
}

// Leaving while the screen connects to a server that never answers: the window goes on at once,
// and the connection left behind ends on its own.
TEST_F(LobbyScreenTest, LeavingMidConnectNeverWaitsForTheConnection) {
    // A port that takes the connection and never says a word, as a server too loaded to answer.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&at), size), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&at), &size), 0);

    games_.push_back(std::make_unique<testing_support::HeadlessGame>());
    tarvoss::Game& g = games_.back()->g();
    tarvoss::closeMainMenu(g);
    tarvoss::lobbyScreen(g);
    ASSERT_TRUE(tarvoss::lobbySetName(g, "alice"));
    tarvoss::lobbyConnect(g, "nats://127.0.0.1:" + std::to_string(ntohs(at.sin_port)));
    ASSERT_TRUE(session(*games_.back()).connecting);
    for (int i = 0; i < 20; ++i) games_.back()->pf().stepFrame();  // the connection is under way

    const auto before = std::chrono::steady_clock::now();
    tarvoss::lobbyBack(g);
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 500);
    EXPECT_EQ(g.app.screen, "mainMenu");
    EXPECT_EQ(g.screens->lobby, nullptr);
    close(silent);  // the connection left behind is turned away and its job ends
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// Leaving with a seat held while the server has stopped answering: the window goes on at once,
// the secrets stay while no answer has come, and go once the server has closed the game.
TEST_F(LobbyScreenTest, LeavingWithASeatHeldNeverWaitsForTheServer) {
    auto& alice = player("alice");
    tarvoss::lobbyCreate(alice.g(), "duel", duelOnMap10());
    ASSERT_TRUE(until([&] { return session(alice).game == "duel"; })) << session(alice).message;
    ASSERT_EQ(tarvoss::online::keptTickets(alice.g(), "duel").size(), 2u);

    ASSERT_EQ(kill(server_->pid(), SIGSTOP), 0);
    const auto before = std::chrono::steady_clock::now();
    tarvoss::lobbyBack(alice.g());
    const auto took = std::chrono::steady_clock::now() - before;
    for (int i = 0; i < 20; ++i) alice.pf().stepFrame();
    EXPECT_EQ(tarvoss::online::keptTickets(alice.g(), "duel").size(), 2u);  // no answer yet
    kill(server_->pid(), SIGCONT);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 500);
    EXPECT_EQ(alice.g().app.screen, "mainMenu");

    EXPECT_TRUE(until([&] { return alice.hasConsoleLine("online: game duel closed"); }));
    EXPECT_TRUE(tarvoss::online::keptTickets(alice.g(), "duel").empty());
    auto link = connect();
    tarvoss::net::Lobby lobby(*link);
    std::string error;
    ASSERT_TRUE(lobby.open(&error)) << error;
    EXPECT_FALSE(lobby.game("duel"));
}

// More open games than the screen has rows for: the wheel, the Up and Down keys and a drag on
// the list move it a row at a time, within the games listed, and a game brought into view
// can be joined from its row.
TEST_F(LobbyScreenTest, ALongListScrollsWithTheWheelTheKeysAndADrag) {
    {
        auto link = connect();
        tarvoss::net::Lobby other(*link);
        std::string error;
        ASSERT_TRUE(other.open(&error)) << error;
        for (char name = 'a'; name <= 'g'; ++name)
            ASSERT_FALSE(other.create(hostGame(std::string("game-") + name, "HONN"), &error).empty()) << error;
    }
    auto& bob = player("bob");
    auto firstShown = [&] {
        const auto rows = tarvoss::lobbyRows(bob.g());
        return rows.empty() ? std::string() : rows.front().substr(0, 6);
    };
    auto more = [&] {
        auto* t = dynamic_cast<tv::Text*>(tarvoss::findShownObject(bob.g(), "lobbyMore"));
        return t ? t->text() : "<none>";
    };
    ASSERT_TRUE(until([&] { return session(bob).games.size() == 7; }));
    EXPECT_EQ(tarvoss::lobbyRows(bob.g()).size(), 5u);
    EXPECT_EQ(more(), "Games 1 to 5 of 7");

    const struct Step {
        const char* script;
        const char* first;
    } steps[] = {
        {"wheel 400 300 -1", "game-b"},           // towards the player: later games
        {"key down\nkey down\nkey down", "game-c"},  // no further than the last row
        {"key up", "game-b"},
        {"wheel 400 300 5", "game-a"},
        {"drag 300 372 300 310", "game-c"},  // dragged up two rows' height
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(bob.script(step.script)) << bob.error();
        EXPECT_EQ(firstShown(), step.first) << step.script;
    }
    EXPECT_EQ(more(), "Games 3 to 7 of 7");
    ASSERT_TRUE(bob.script("tap joinBlue-game-g")) << bob.error();
    ASSERT_TRUE(until([&] { return session(bob).game == "game-g"; })) << session(bob).message;
}
