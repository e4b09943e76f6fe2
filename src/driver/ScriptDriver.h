// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs driver commands (one per line, '#' starts a comment) against a running game. Commands
// that need game time (wait, the frames of a tap or a drag) are spread over the frames that
// follow; the host calls beforeFrame() before every step.
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace tarvoss {

struct Game;

class ScriptDriver {
public:
    ScriptDriver(Game& g, std::istream& in, std::ostream& out, std::ostream& err);
    // Executes commands until game time must pass. False when the script is over: its end,
    // "quit", or a bad command (then exitCode() is 1, or 2 for a key the game does not know).
    bool beforeFrame();
    int exitCode() const { return exitCode_; }

    // Executes one line now; false (with a message on err) for a bad command.
    bool execute(const std::string& line, int lineNo);

private:
    bool waiting() const;
    void later(std::function<void()> action) { frames_.push_back(std::move(action)); }
    // A bad line ends the run with status 1; a line the game cannot act on at all (a key it does
    // not know) is refused like a bad option, with status 2.
    bool fail(int lineNo, const std::string& line, const std::string& why, int status = 1);
    bool tapNamed(const std::string& name, std::string* why);
    void queueTouchPath(float x1, float y1, float x2, float y2, int moves);

    Game& g_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    std::deque<std::function<void()>> frames_;  // one action at the start of each coming frame
    double waitUntilMs_ = 0;
    std::int64_t lastFrame_ = 0;
    int lineNo_ = 0;
    int exitCode_ = 0;
    bool done_ = false;
};

}  // namespace tarvoss
