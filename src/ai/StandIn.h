// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Standard computer at a human's seat: in the turns of its colours it picks shots and
// moves as the computer would and gives them through the human's controls (arrow keys to bring
// a unit on screen, Space to arm, a drag from the unit, Enter to end the turn), one input event
// a frame. Its input is the player's input in every respect: recorded, and sent online as a
// human's is. It only reads the battle, so a screen that runs it plays the same battle as one
// that does not. Used where nobody sits at an online seat: load runs and unattended clients.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/model/Colour.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;

class StandIn {
public:
    explicit StandIn(std::vector<std::string> colours) : colours_(std::move(colours)) {}

    // Called between frames: gives at most one input event. True when it gave one.
    bool betweenFrames(Game& g);

    // Shots and moves it gives in one turn at most, so that a turn ends in reasonable time.
    static constexpr int kShotsPerTurn = 8;
    static constexpr int kMovesPerTurn = 8;

private:
    using Step = std::function<bool(Game&)>;  // true: it gave an event this frame
    // Where the finger goes, in screen points, from where it touched; nothing: no drag after all.
    using Aim = std::function<std::optional<tv::Vec2>(Game&, tv::Vec2 from)>;

    bool plays(const Game& g) const;
    void newTurnIfAny(const Game& g);
    void plan(Game& g);
    bool planShot(Game& g);
    bool planMove(Game& g);
    void pressKey(const std::string& name);
    void bringIntoView(int unitId);
    bool panToward(Game& g, int unitId, const std::shared_ptr<int>& presses);
    void setArmed(int armed);
    void dragFrom(int unitId, Aim to);

    std::vector<std::string> colours_;
    std::deque<Step> steps_;
    int restFrames_ = 0;
    using TurnKey = std::pair<int, Colour>;  // turns played, colour in turn
    std::optional<TurnKey> turnKey_;
    std::set<int> shotTried_, moveTried_;
    std::map<int, tv::Vec2> lastPush_;  // where each unit was when last pushed
    int shots_ = 0, moves_ = 0;
    bool ended_ = false;
};

}  // namespace tarvoss
