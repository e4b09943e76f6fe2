// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/TurnLimit.h"

#include <algorithm>

#include "battle/turns/TurnCycle.h"
#include "game/Game.h"
#include "game/RecordState.h"

namespace tarvoss::online {

namespace {

std::int64_t stepsIn(int seconds) { return static_cast<std::int64_t>(seconds * 1000 / tv::Clock::kFrameMs + 0.5); }

}  // namespace

void TurnLimit::handedOver(const RecordEntry& e) {
    // A turn the player ended themselves breaks the run of missed ones.
    if (inTurn_ != Colour::None && inTurn_ != endedByLimit_) missed_[inTurn_] = 0;
    endedByLimit_ = Colour::None;
    // The host's word may come long before a client that catches up gets there; what is past is done.
    for (auto& [colour, ends] : timeUps_) ends.erase(ends.begin(), ends.lower_bound(e.step));
    inTurn_ = e.kind == RecordEntry::Kind::HandOver ? e.colour : Colour::None;
    began_ = e.step;
}

// The first turn of a battle begins with it, without a hand-over.
void TurnLimit::watchTurnOf(const Game& g) {
    if (inTurn_ != Colour::None || !g.recording.battleOpen) return;
    inTurn_ = g.battle.WhoseTurn;
    began_ = g.recording.record.startStep;
}

std::int64_t TurnLimit::limitSteps() const { return stepsIn(seconds_); }

std::int64_t TurnLimit::turnBegan(const Game& g) {
    watchTurnOf(g);
    return began_;
}

bool TurnLimit::timeUpDue(const Game& g, Colour colour) {
    watchTurnOf(g);
    auto it = timeUps_.find(colour);
    if (it == timeUps_.end()) return false;
    auto end = it->second.find(began_);  // said for this turn, not another
    return end != it->second.end() && end->second <= g.pf.clock.frame();
}

bool TurnLimit::humanTurnTimed(Game& g) {
    watchTurnOf(g);
    const Colour t = g.battle.WhoseTurn;
    return t == inTurn_ && g.battle.colour(t).player == "Human" && !g.battleScreen.battleOver;
}

bool TurnLimit::timeIsUp(Game& g) {
    if (!humanTurnTimed(g)) return false;
    return (on() && g.pf.clock.frame() >= began_ + stepsIn(seconds_)) || timeUpDue(g, g.battle.WhoseTurn);
}

std::optional<std::int64_t> TurnLimit::stepsLeft(Game& g) {
    if (!on() || !humanTurnTimed(g)) return std::nullopt;
    return std::max<std::int64_t>(0, began_ + stepsIn(seconds_) - g.pf.clock.frame());
}

std::optional<Colour> TurnLimit::keep(Game& g) {
    if (!timeIsUp(g) || !g.battleScreen.human.attached) return std::nullopt;
    const Colour colour = g.battle.WhoseTurn;
    const int missed = ++missed_[colour];
    g.print("online: " + colourText(colour) + "'s time ran out at step " + std::to_string(g.pf.clock.frame()) + " (" +
            std::to_string(missed) + " missed in a row)");
    endedByLimit_ = colour;
    endTurn(g);
    if (missed < kMissedTurnsForComputer) return std::nullopt;
    // From its next turn on, every screen plays the seat with the same computer.
    ColourState& c = g.battle.colour(colour);
    c.player = "Computer";
    c.computer = "Standard";
    missed_[colour] = 0;
    return colour;
}

}  // namespace tarvoss::online
