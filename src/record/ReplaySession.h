// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing a record again: the battle opens as the record opened it, on the same step with the
// same random source, and each event reaches the game on the step it first came. Runs between
// frames, from the platform; faster than real time when nobody watches.
#include <cstddef>
#include <functional>
#include <memory>

#include "battle/model/BattleRecord.h"

namespace tarvoss {

struct Game;

class ReplaySession : public std::enable_shared_from_this<ReplaySession> {
public:
    enum class Purpose {
        Resume,  // up to a hand-over, behind a cover; then the battle is played on
        Watch,   // in the window at the chosen speed, to the end
        Verify,  // headless, to the end, every hash checked
    };
    // handOvers: for Resume, how many of the record's hand-overs to play up to.
    ReplaySession(Game& g, BattleRecord record, Purpose purpose, std::size_t handOvers = 0);

    // Makes this the game's session; the battle opens from the next step on.
    void begin();
    void betweenFrames();
    bool done() const { return done_; }
    Purpose purpose() const { return purpose_; }
    const BattleRecord& record() const { return record_; }
    double progress() const;  // 0 .. 1

    // Watching: steps per frame (1, 2, 4 or 8).
    void setSpeed(int stepsPerFrame) { speed_ = stepsPerFrame; }
    int speed() const { return speed_; }

    std::function<void(ReplaySession&)> onBetweenFrames;  // after each call, while running
    std::function<void(ReplaySession&)> onDone;           // once, when the goal or a mismatch is reached

private:
    void openBattle();
    void startBattle();
    bool deliverDue();  // true when the goal has been reached meanwhile
    bool finishedNow();
    void finish();
    std::int64_t findGoalStep() const;

    Game& g_;
    BattleRecord record_;
    Purpose purpose_;
    std::size_t handOvers_;
    std::int64_t goalStep_ = 0;
    std::size_t cursor_ = 0;
    bool opening_ = true;
    bool started_ = false;
    bool done_ = false;
    bool wasUnseen_ = false;
    int speed_ = 1;
};

// Runs steps until the game's session (and any it leads to) is done; for headless runs and tests.
void runSessionsToEnd(Game& g);

}  // namespace tarvoss
