// SPDX-License-Identifier: GPL-3.0-or-later
// Online play from the command line: the options, and whole runs of the game against a real
// server: hosting, joining, coming back, leaving, and credentials kept out of every output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "driver/CommandLine.h"
#include "net/Lobby.h"
#include "net/ServerFixture.h"
#include "support/HeadlessGame.h"

using tarvoss::parseCommandLine;

namespace {

// Starts the game's binary through a shell, mostly against a message server, and judges each run
// by its exit status and by phrases in its output. A run is a pipe that is opened first and
// drained and closed later; most tests do both in one call, while the two-client battle keeps the
// steps apart so that both clients are alive together. Each player gets a data folder, reused by
// passing the same option string again, so a later run finds the name and seat secret an earlier
// one kept. The option tests call the parser directly and need no server.
struct Outcome {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// A run started in the background, read to its end by finish().
FILE* startTarvoss(const std::string& args, const std::string& environment = "") {
    // The environment text comes first so that the shell reads NAME=value as an assignment for
    // this one command. popen gives back only standard output, so 2>&1 is what brings the error
    // messages into the pipe.
    std::string command = environment + " " + TARVOSS_BINARY + " --headless " + args + " 2>&1";
    return popen(command.c_str(), "r");
}

// Takes over the pipe and closes it, so a pipe can be finished once only. A null pipe, from a
// popen that failed, gives status -1 and empty output.
Outcome finish(FILE* pipe) {
    Outcome o;
    if (!pipe) return o;
    char buffer[4096];
    // Reading to the end comes before pclose, which waits for the process: a run blocked on a full
    // pipe would otherwise not end.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.output.append(buffer, n);
    int raw = pclose(pipe);
    // A run killed by a signal has no exit code and becomes -1, which no expected status equals.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

Outcome runTarvoss(const std::string& args, const std::string& environment = "") {
    return finish(startTarvoss(args, environment));
}

bool says(const Outcome& o, const std::string& text) { return o.output.find(text) != std::string::npos; }

}  // namespace

TEST(OnlineCommandLine, OptionsAreTakenAndBadCombinationsNamed) {
    auto p = parseCommandLine({"--server", "nats://example:4222", "--user", "u", "--name", "bob", "--join", "duel",
                               "--seat", "Blue"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.online.server, "nats://example:4222");
    EXPECT_EQ(p.options.online.join, "duel");
    EXPECT_EQ(p.options.online.seat, "Blue");
    EXPECT_EQ(parseCommandLine({"--host-server", "--create", "g", "--skirmish", "10", "--players", "HONN"}).error, "");
    // A bare number counts minutes and a trailing s counts seconds: 5 gives 300 and 20s gives 20.
    // Only the first element names std::pair, because the list takes its type from it and the
    // other braces convert to that type.
    for (const auto& [given, seconds] : {std::pair{"0", 0}, {"1", 60}, {"5", 300}, {"20s", 20}, {"300s", 300}}) {
        auto limited = parseCommandLine({"--host-server", "--create", "g", "--skirmish", "10", "--turn-limit", given});
        EXPECT_EQ(limited.error, "") << given;
        EXPECT_EQ(limited.options.online.turnLimitSeconds, seconds) << given;
    }

    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Among the turn limits, a bare 3 is not one of the minutes on offer, 301s is one second more
    // than the 300s accepted above, and a lone s has no number.
    const Case cases[] = {
        {{"--create", "g", "--skirmish", "1"}, "--server"},
        {{"--server", "nats://h:1", "--host-server"}, "--host-server"},
        {{"--listen", "0.0.0.0"}, "--listen"},
        {{"--server", "nats://h:1", "--user", "u", "--creds", "f"}, "--creds"},
        {{"--server", "nats://h:1", "--password", "p"}, "--password has no effect without --user"},
        {{"--server", "nats://h:1", "--create", "g"}, "--skirmish"},
        {{"--server", "nats://h:1", "--join", "g"}, "--seat"},
        {{"--skirmish", "1", "--players", "HONN"}, "needs --create"},
        {{"--server", "nats://h:1", "--skirmish", "1", "--simulate"}, "--simulate"},
        {{"--server"}, "--server needs a value"},
        {{"--server", "nats://h:1", "--as", "Blue"}, "--as"},
        {{"--watch", "g"}, "--server"},
        {{"--server", "nats://h:1", "--watch", "g", "--join", "g", "--seat", "Blue"}, "--watch can't be used"},
        {{"--server", "nats://h:1", "--watch", "g", "--autoplay"}, "--autoplay plays the seats"},
        {{"--server", "nats://h:1", "--turn-limit", "2"}, "--turn-limit is chosen with --create"},
        {{"--server", "nats://h:1", "--create", "g", "--skirmish", "1", "--turn-limit", "3"}, "--turn-limit takes 0, 1, 2 or 5"},
        {{"--server", "nats://h:1", "--create", "g", "--skirmish", "1", "--turn-limit", "301s"}, "--turn-limit takes"},
        {{"--server", "nats://h:1", "--create", "g", "--skirmish", "1", "--turn-limit", "s"}, "--turn-limit takes"},
    };
    for (const auto& c : cases) {
        auto bad = parseCommandLine(c.args);
        // An accepted command line leaves the error empty, and no phrase can be found in an empty
        // string, so a row that is wrongly accepted fails here too.
        EXPECT_NE(bad.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << bad.error;
    }
}

// Adds players with their own data folders to the server that ServerTest provides. What a player
// keeps between runs lives in that folder, so two runs with the same option string are the same
// player coming back.
class OnlineRunTest : public ServerTest {
protected:
    // Call it once per player and keep the result, which ends in a space so that further options
    // can be appended directly. The folder is also recorded in dirs_ for removal, which makes
    // dirs_.back() the folder of the latest player.
    std::string on(const std::string& player) {
        auto dir = testing_support::makeTempDir("online-" + player);
        dirs_.push_back(dir);
        return "--server " + server_->url() + " --data-dir " + dir.string() + " ";
    }
    // The override has to call the base version itself, or the base class's own clean-up would be
    // skipped.
    void TearDown() override {
        for (const auto& d : dirs_) std::filesystem::remove_all(d);
        ServerTest::TearDown();
    }
    // Folders to remove after the test; a test may add others, as the battle below does for its
    // scripts.
    std::vector<std::filesystem::path> dirs_;
};

TEST_F(OnlineRunTest, HostJoinComeBackAndLeave) {
    // The three calls run from left to right, so dirs_.back() further down is carol's folder,
    // which is still unused when the offline run borrows it.
    const std::string alice = on("alice"), bob = on("bob"), carol = on("carol");
    auto created = runTarvoss(alice + "--name alice --create duel --skirmish 10 --players HONN --turn-limit 2 --list-games");
    EXPECT_EQ(created.status, 0) << created.output;
    EXPECT_TRUE(says(created, "duel: map 10, host alice, 1 free (Blue), turns of 2 min\n")) << created.output;

    auto joined = runTarvoss(bob + "--name bob --join duel --seat Blue --list-games --console");
    EXPECT_EQ(joined.status, 0) << joined.output;
    EXPECT_TRUE(says(joined, "online: joined duel as Blue")) << joined.output;
    EXPECT_TRUE(says(joined, "0 free (full)")) << joined.output;

    // Alice did not ask for Red when she created the game: the leading H in HONN gave it to her,
    // so this join finds the seat already hers and resumes hosting.
    auto hostBack = runTarvoss(alice + "--join duel --seat Red --list-games --console");
    EXPECT_TRUE(says(hostBack, "online: back in duel as Red, hosting it")) << hostBack.output;

    // The name and the seat's secret were kept: bob comes back to his seat.
    auto back = runTarvoss(bob + "--join duel --seat Blue --list-games --console");
    EXPECT_EQ(back.status, 0) << back.output;
    EXPECT_TRUE(says(back, "online: back in duel as Blue")) << back.output;

    // The dump shows the online state, and only when online.
    auto script = dirs_.back() / "dump.script";
    { std::ofstream(script) << "dump -\n"; }
    auto dumped = runTarvoss(bob + "--join duel --seat Blue --script " + script.string());
    // The expected JSON is one unbroken piece of text, so the order of the keys and the lack of
    // spaces matter as much as the values.
    EXPECT_TRUE(says(dumped, "\"online\":{\"server\":\"" + server_->url() +
                                 "\",\"player\":\"bob\",\"game\":\"duel\",\"seats\":[\"Blue\"],"
                                 "\"connection\":\"connected\",\"lastHashCheck\":\"none\",\"battle\":\"waiting\","
                                 "\"chat\":{\"room\":\"duel\",\"lines\":[]}}"))
        << dumped.output;
    auto local = runTarvoss("--data-dir " + dirs_.back().string() + " --script " + script.string());
    EXPECT_TRUE(says(local, "\"screen\"") && !says(local, "\"online\"")) << local.output;

    // Blue stays bob's although no run of his is connected now: the seat is held by the kept game,
    // not by a live connection.
    auto refused = runTarvoss(carol + "--name carol --join duel --seat Blue");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(says(refused, "taken by bob")) << refused.output;
    EXPECT_TRUE(says(runTarvoss(carol + "--join duel --seat Pink"), "--seat takes Red, Blue, Yellow or Green"));

    // Leaving depends on the role. Bob's leave frees Blue and the game stays listed, while the
    // host's leave takes the whole game off the list.
    auto left = runTarvoss(bob + "--leave duel --list-games");
    EXPECT_TRUE(says(left, "1 free (Blue)")) << left.output;
    auto closed = runTarvoss(alice + "--leave duel --list-games");
    EXPECT_TRUE(says(closed, "no open games")) << closed.output;
}

// The lines of a run that say a hand-over or the end was compared with another screen.
std::vector<std::string> agreements(const Outcome& o) {
    std::vector<std::string> out;
    std::istringstream in(o.output);
    for (std::string line; std::getline(in, line);) {
        // Only the text before this marker is kept, because what follows names the other screen
        // and would differ between the two clients. The lists can then be compared directly.
        auto at = line.find(": the same state as ");
        if (line.rfind("online: step ", 0) == 0 && at != std::string::npos) out.push_back(line.substr(0, at));
        // Checked on each line, not just on those collected, so a reported divergence fails the
        // test even if the two lists match.
        EXPECT_EQ(line.find("went differently"), std::string::npos) << line;
    }
    return out;
}

// Two machines play a battle: Red moves and hands over, Blue moves and hands back, Red leaves
// the battle from its menu, which ends it on both screens.
TEST_F(OnlineRunTest, TwoClientsPlayABattleToItsEndAndAgreeOnEveryHash) {
    const auto scripts = testing_support::makeTempDir("online-scripts");
    dirs_.push_back(scripts);
    { std::ofstream(scripts / "red") << "wait 300\ndragunit 1 100 40\nwait 3000\ntap turnSymbol\nwait 9000\n"
                                        "key back\nwait 1000\ntap menuQuitButton\nwait 3000\ndump -\n"; }
    { std::ofstream(scripts / "blue") << "wait 6000\ndragunit 2 60 60\nwait 3000\ntap turnSymbol\nwait 20000\ndump -\n"; }
    const std::string alice = on("alice"), bob = on("bob");
    // Red has to run in the background: runTarvoss would wait for Red to end before Blue could
    // join.
    FILE* host = startTarvoss(alice + "--console --name alice --create duel --skirmish 10 --players HONN --script " +
                              (scripts / "red").string());
    // Blue joins once the game is in the lobby.
    auto lobbyLink = connect();
    // Declared after the link it is built on, so it is destroyed before the link.
    tarvoss::net::Lobby lobby(*lobbyLink);
    std::string error;
    ASSERT_TRUE(lobby.open(&error)) << error;
    // Looks every 50 ms, at most 600 times, so it gives Red about 30 seconds to create the game.
    // Joining sooner could find no game called duel.
    for (int i = 0; i < 600 && !lobby.game("duel"); ++i) usleep(50'000);
    auto blue = runTarvoss(bob + "--console --name bob --join duel --seat Blue --script " + (scripts / "blue").string());
    // Blue has already ended here; this collects Red's output and waits for its process.
    auto red = finish(host);
    ASSERT_EQ(red.status, 0) << red.output;
    ASSERT_EQ(blue.status, 0) << blue.output;
    // Red's first hand-over was checked by Blue as it caught up; every later one by both.
    EXPECT_TRUE(says(blue, "online: caught up with the stream")) << blue.output;
    const auto redSaw = agreements(red), blueSaw = agreements(blue);
    // Two empty lists would compare equal, so this floor makes sure that comparisons took place.
    // It also has to stop the test before back() is called on an empty list.
    ASSERT_GE(redSaw.size(), 2u) << red.output;
    EXPECT_EQ(redSaw, blueSaw);
    EXPECT_NE(redSaw.back().find("(the end)"), std::string::npos) << redSaw.back();
    // Red is the one who quits, yet both dumps must show the statistics screen and a finished
    // battle, so Blue has to learn of the end through the server.
    for (const Outcome* o : {&red, &blue}) {
        EXPECT_TRUE(says(*o, "\"screen\":\"stats\"")) << o->output;
        EXPECT_TRUE(says(*o, "\"battle\":\"over\"")) << o->output;
    }
}

class OnlineCredentialsTest : public OnlineRunTest {
protected:
    // The user and password have to be set before the base SetUp runs, or it would do its work
    // without them.
    void SetUp() override {
        user_ = "tank";
        password_ = "hunter2-secret";
        OnlineRunTest::SetUp();
    }
};

TEST_F(OnlineCredentialsTest, PasswordsWorkAndAreNeverShown) {
    // The user is named but no password is given, so each run below supplies it in its own way or
    // has it wrong.
    const std::string args = on("tank") + "--console --user tank --list-games";
    auto fromEnvironment = runTarvoss(args, "TARVOSS_NATS_PASSWORD=hunter2-secret");
    EXPECT_EQ(fromEnvironment.status, 0) << fromEnvironment.output;
    EXPECT_TRUE(says(fromEnvironment, "no open games")) << fromEnvironment.output;
    auto fromOption = runTarvoss(args + " --password hunter2-secret");
    EXPECT_EQ(fromOption.status, 0) << fromOption.output;

    auto wrong = runTarvoss(args + " --password wrong-one");
    EXPECT_EQ(wrong.status, 1);
    // This run gives no user at all, and the server has to turn it away with the same status as a
    // wrong password.
    auto none = runTarvoss(on("nobody") + "--list-games");
    // A private server can't take a port another server holds, and says so.
    std::string port = server_->url().substr(server_->url().rfind(':') + 1);
    // The port is cut from the running server's address after its last colon, so it is certain to
    // be taken.
    auto busy = runTarvoss("--data-dir " + dirs_.back().string() + " --host-server --listen 127.0.0.1:" + port +
                           " --list-games");
    EXPECT_EQ(busy.status, 1);
    EXPECT_TRUE(says(busy, "port " + port + " on 127.0.0.1 is already in use")) << busy.output;
    EXPECT_EQ(none.status, 1);
    // Searching for the first part of the password also catches output that shows it cut short.
    // The wrong password is looked for as well, since a failed login must not repeat what was
    // typed.
    for (const Outcome* o : {&fromEnvironment, &fromOption, &wrong})
        EXPECT_FALSE(says(*o, "hunter2") || says(*o, "wrong-one")) << o->output;
    // A user and password written into the address are refused with a message that says where they
    // don't belong.
    EXPECT_TRUE(says(runTarvoss("--server nats://tank:pw@127.0.0.1:1 --list-games"), "not in the address"));
}

// With no name given and none kept, joining asks for one, and nothing is written meanwhile.
TEST(OnlineCommandLine, ANameIsAskedForWhenNoneIsKept) {
    auto dir = testing_support::makeTempDir("online-noname");
    auto o = runTarvoss("--data-dir " + dir.string() + " --server nats://127.0.0.1:1 --join duel --seat Blue");
    // Status 2 is also what an unknown option gives, unlike the 1 of a refused join or login.
    // Nothing is expected to answer on port 1, so the complaint about the name must not depend on
    // a connection.
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(says(o, "online play needs a player name")) << o.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "playerName.data"));
    std::filesystem::remove_all(dir);
}

TEST(OnlineHosting, AMissingServerProgramIsSaidPlainly) {
    auto dir = testing_support::makeTempDir("online-missing");
    // PATH is changed for this run only and points to a folder that does not exist, so the search
    // for nats-server fails even on a machine that has it.
    auto o = runTarvoss("--data-dir " + dir.string() + " --host-server --list-games", "PATH=/nonexistent");
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(says(o, "nats-server is not installed")) << o.output;
    std::filesystem::remove_all(dir);
}

// A private server keeps its store in the data folder: a game hosted in one run is there in the next.
TEST(OnlineHosting, APrivateServerKeepsItsGamesInTheDataFolder) {
    auto dir = testing_support::makeTempDir("online-host");
    // Port 0 lets the system pick a free port, so the test does not clash with another server. The
    // chosen port is unknown beforehand, which is why the address expected below stops at the
    // colon.
    const std::string host = "--data-dir " + dir.string() + " --host-server --listen 127.0.0.1:0 ";
    auto created = runTarvoss(host + "--name alice --create duel --skirmish 3 --players HOOC --console --list-games");
    if (says(created, "not installed")) GTEST_SKIP() << "nats-server is not installed (./run-tests installs it)";
    EXPECT_EQ(created.status, 0) << created.output;
    EXPECT_TRUE(says(created, "online: hosting a server at nats://127.0.0.1:")) << created.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "nats" / "jetstream"));
    // The second run names neither the game nor alice, so both must come from the store. In HOOC
    // the two O letters are the second and third seats, hence Blue and Yellow are free.
    auto later = runTarvoss(host + "--list-games");
    EXPECT_TRUE(says(later, "duel: map 3, host alice, 2 free (Blue Yellow)")) << later.output;
    // A service name such as http is not taken as a port; the port has to be a number.
    EXPECT_TRUE(says(runTarvoss(host + "--listen 127.0.0.1:http --list-games"), "--listen takes ADDR or ADDR:PORT"));
    std::filesystem::remove_all(dir);
}
