// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game's turn limit, kept alike by every client of an online battle. A human's turn that
// runs past the limit in game steps ends at the same step on every screen, as if the player
// had pressed End turn then (or, when a shell is flying or a menu is open, as soon as they
// could). The host may also end an absent player's turn at a step it names on the stream.
// After three missed turns in a row the seat passes to the Standard computer.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "battle/model/Colour.h"

namespace tarvoss {
struct Game;
struct RecordEntry;
}  // namespace tarvoss

namespace tarvoss::online {

class TurnLimit {
public:
    static constexpr int kMissedTurnsForComputer = 3;

    void setSeconds(int seconds) { seconds_ = seconds; }
    int seconds() const { return seconds_; }
    bool on() const { return seconds_ > 0; }

    // Every hand-over of the battle, as the record notes it (also while catching up).
    void handedOver(const RecordEntry& e);
    // How many steps a turn lasts at most (0: no limit).
    std::int64_t limitSteps() const;
    // The host's word, accepted in the stream's order: the colour's turn that began at the step
    // `began` ends at the step. It ends no other turn of the colour.
    void timeUpAt(Colour colour, std::int64_t began, std::int64_t step) { timeUps_[colour].try_emplace(began, step); }
    bool timeUpDue(const Game& g, Colour colour);
    // The step the turn in progress began at.
    std::int64_t turnBegan(const Game& g);

    // The steps left of the human turn in progress while the limit runs; nothing otherwise.
    std::optional<std::int64_t> stepsLeft(Game& g);

    // Between frames, once every input of this step is in: ends the turn in progress if its
    // time is up. The colour that has just passed to the computer, if one has.
    std::optional<Colour> keep(Game& g);

private:
    void watchTurnOf(const Game& g);
    bool humanTurnTimed(Game& g);
    bool timeIsUp(Game& g);

    int seconds_ = 0;
    Colour inTurn_ = Colour::None;              // whose turn the clock runs for
    std::int64_t began_ = 0;
    Colour endedByLimit_ = Colour::None;        // the colour whose turn the limit has just ended
    std::map<Colour, int> missed_;              // missed turns in a row, by colour
    std::map<Colour, std::map<std::int64_t, std::int64_t>> timeUps_;  // by colour, by the turn's start: its end
};

}  // namespace tarvoss::online
