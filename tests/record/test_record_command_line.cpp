// SPDX-License-Identifier: GPL-3.0-or-later
// --continue, --replay and --verify from the command line, and the main menu's CONTINUE.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>

#include "record/RecordFiles.h"
#include "support/HeadlessGame.h"

namespace {

struct Run {
    int status;
    std::string out;
};

// Runs the game with a script given as text, when there is one.
Run run(const std::string& args, const std::string& script = "") {
    std::string cmd = "timeout 120 " + std::string(TARVOSS_BINARY) + " " + args;  // a run that hangs fails
    if (!script.empty()) {
        const auto file = std::filesystem::temp_directory_path() / ("tarvoss-record-cli-" + std::to_string(getpid()));
        std::ofstream(file) << script;
        cmd += " --script " + file.string();
    }
    cmd += " 2>&1";
    Run r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

using testing_support::readFile;

// A human's first turn on map 11 and the computer's reply: an unfinished battle is kept.
Run playPartOfABattle(const std::string& data) {
    return run(data + " --seed 4 --skirmish 11 --players HCNN",
               "wait 300\ndragunit 1 120 60\nwait 3000\ntap turnSymbol\nwait 50000\n");
}

TEST(RecordCommandLine, ContinueVerifyAndTheirRefusals) {
    auto dir = testing_support::makeTempDir("recordcli");
    const std::string data = "--headless --data-dir " + dir.string();
    auto played = playPartOfABattle(data);
    ASSERT_EQ(played.status, 0) << played.out;
    const auto record = dir / tarvoss::kUnfinishedRecord;
    const std::string good = readFile(record);
    ASSERT_FALSE(good.empty());

    auto resumed = run(data + " --continue", "dump -\n");
    EXPECT_EQ(resumed.status, 0) << resumed.out;
    EXPECT_NE(resumed.out.find("\"screen\":\"battle\""), std::string::npos);

    auto verified = run(data + " --replay " + record.string() + " --verify");
    EXPECT_EQ(verified.status, 0) << verified.out;

    // An edited hash, with its check made good again: the verify names the step and both hashes.
    std::string body = good.substr(0, good.rfind("check "));
    std::size_t at = body.find(" handover ");
    ASSERT_NE(at, std::string::npos);
    std::size_t hashAt = body.find('\n', at) - 16;
    const std::string recordedHash = body.substr(hashAt, 16);
    body.replace(hashAt, 16, "0123456789abcdef");
    std::ofstream(dir / "edited.record") << body << tarvoss::checkLine(body);
    auto mismatch = run(data + " --replay " + (dir / "edited.record").string() + " --verify");
    EXPECT_EQ(mismatch.status, 1) << mismatch.out;
    EXPECT_NE(mismatch.out.find("recorded hash 0123456789abcdef, replayed hash " + recordedHash), std::string::npos)
        << mismatch.out;

    std::string damaged = good;
    damaged[damaged.size() / 3] ^= 1;
    std::ofstream(record, std::ios::trunc) << damaged;
    auto refused = run(data + " --continue");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("cannot be resumed: it has been changed or damaged"), std::string::npos) << refused.out;
    EXPECT_EQ(run(data + " --replay " + record.string()).status, 2);
    EXPECT_EQ(readFile(record), damaged);

    // A FIFO is never opened, so nothing waits for a writer that never comes.
    const auto fifo = dir / "pipe.record";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto asked = std::chrono::steady_clock::now();
    auto piped = run(data + " --replay " + fifo.string());
    EXPECT_EQ(piped.status, 2) << piped.out;
    EXPECT_NE(piped.out.find("cannot be played: it cannot be read"), std::string::npos) << piped.out;
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(30));
    std::filesystem::remove(fifo);

    // The menu says it in one line, with the four buttons where they were and no CONTINUE.
    auto menu = run(data + "", "wait 3000\ndump -\n");
    EXPECT_NE(menu.out.find("The saved battle cannot be resumed"), std::string::npos);
    EXPECT_EQ(menu.out.find("continueButton"), std::string::npos);
    EXPECT_EQ(readFile(record), damaged);
    std::filesystem::remove_all(dir);
}

// Every file under the folder with its contents.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(dir).string()] = readFile(entry.path());
    return files;
}

TEST(RecordCommandLine, ASimulationLeavesTheUnfinishedBattleAlone) {
    auto dir = testing_support::makeTempDir("recordsim");
    const std::string data = "--headless --data-dir " + dir.string();
    auto played = playPartOfABattle(data);
    ASSERT_EQ(played.status, 0) << played.out;
    const auto before = filesUnder(dir);
    ASSERT_TRUE(before.contains(tarvoss::kUnfinishedRecord));

    auto simulated = run(data + " --simulate --skirmish 11 --players CCNN --max-rounds 2");
    ASSERT_EQ(simulated.status, 0) << simulated.out;
    EXPECT_EQ(filesUnder(dir), before);  // neither set aside as a replay nor replaced
    std::filesystem::remove_all(dir);
}

}  // namespace
