// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time left of the turn in progress while a game limits its turns: minutes and seconds at
// the top of the battlefield on every screen, red for the last ten seconds.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Display.h"

namespace tarvoss {
struct Game;
}

namespace tarvoss::online {

class TurnClock {
public:
    explicit TurnClock(Game& g) : g_(g) {}
    ~TurnClock() { hide(); }
    TurnClock(const TurnClock&) = delete;
    TurnClock& operator=(const TurnClock&) = delete;

    // Steps left of the turn; nothing: no clock (no limit, or nobody's turn is timed).
    void show(std::optional<std::int64_t> stepsLeft);
    void hide();

private:
    Game& g_;
    std::shared_ptr<tv::Text> text_;
    std::int64_t shownSeconds_ = -1;
};

}  // namespace tarvoss::online
