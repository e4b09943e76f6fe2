// SPDX-License-Identifier: GPL-3.0-or-later
// Listener handles: each attach counts one more, each handle takes its own handler off once
// (on reset, on destruction, when assigned over), and a handle left after its game is harmless.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/Game.h"
#include "game/Listeners.h"
#include "support/HeadlessGame.h"

namespace {

using tarvoss::ListenerHandle;
using testing_support::HeadlessGame;

HeadlessGame::Setup bare() {
    HeadlessGame::Setup s;
    s.startUp = false;
    return s;
}

// A ball sent into a wall, far from any other pair: their contact begins within a few steps.
void touchTwoBodies(tarvoss::Game& g, float y) {
    auto ball = std::make_shared<tv::Image>("x.png", tv::Vec2{18, 18});
    auto wall = std::make_shared<tv::Image>("x.png", tv::Vec2{30, 30});
    ball->y = wall->y = y;
    wall->x = 100;
    tv::BodySpec fixed;
    fixed.kind = tv::BodyKind::Static;
    g.pf.physics.addBody(wall, fixed);
    tv::Body* body = g.pf.physics.addBody(ball, {});
    body->setLinearVelocity({600, 0});
    for (int step = 0; step < 30; ++step) {
        g.pf.physics.step(1.0 / 60);
        g.pf.physics.dispatchCollisions();
    }
}

struct KindCase {
    std::string name;
    std::function<ListenerHandle(tarvoss::Game&, int& heard)> attach;
    std::function<void(tarvoss::Game&, int round)> trigger;  // one event the handler hears
};

std::vector<KindCase> kinds() {
    return {
        {"frame", [](tarvoss::Game& g, int& heard) { return tarvoss::onFrame(g, [&heard] { ++heard; }); },
         [](tarvoss::Game& g, int) { g.pf.stepFrame(); }},
        {"key",
         [](tarvoss::Game& g, int& heard) {
             return tarvoss::onKeys(g, [&heard](const tv::KeyEvent&) {
                 ++heard;
                 return true;
             });
         },
         [](tarvoss::Game& g, int) { g.pf.input.key("x", "down"); }},
        {"collision",
         [](tarvoss::Game& g, int& heard) {
             return tarvoss::onCollision(g, [&heard](const tv::Collision&) { ++heard; });
         },
         [](tarvoss::Game& g, int round) { touchTwoBodies(g, 1000.0f * static_cast<float>(round)); }},
    };
}

TEST(ListenerHandles, EachKindCountsWhileAttachedAndIsHeardNoMoreOnceReset) {
    for (const KindCase& k : kinds()) {
        HeadlessGame game(bare());
        tarvoss::Game& g = game.g();
        int heard = 0;
        ListenerHandle handle = k.attach(g, heard);
        EXPECT_TRUE(handle.attached()) << k.name;
        EXPECT_EQ(g.app.activeListeners, 1) << k.name;
        EXPECT_TRUE(game.hasConsoleLine("activeListeners = 1")) << k.name;
        k.trigger(g, 1);
        EXPECT_GE(heard, 1) << k.name;

        handle.reset();
        const int before = heard;
        k.trigger(g, 2);
        EXPECT_EQ(heard, before) << k.name << ": the handler is off its platform list";
        EXPECT_EQ(g.app.activeListeners, 0) << k.name;
        EXPECT_TRUE(game.hasConsoleLine("activeListeners = 0")) << k.name;
        handle.reset();
        EXPECT_EQ(g.app.activeListeners, 0) << k.name << ": a second reset counts nothing";
    }
}

TEST(ListenerHandles, AMoveHandsTheHandlerOnAndOnlyTheLastHolderTakesItOff) {
    HeadlessGame game(bare());
    tarvoss::Game& g = game.g();
    int heard = 0;
    ListenerHandle kept;
    {
        ListenerHandle first = tarvoss::onFrame(g, [&heard] { ++heard; });
        kept = std::move(first);
        EXPECT_FALSE(first.attached());
    }
    EXPECT_TRUE(kept.attached());
    EXPECT_EQ(g.app.activeListeners, 1) << "the moved-from handle took nothing off";
    g.pf.stepFrame();
    EXPECT_EQ(heard, 1);

    int heardByOther = 0;
    kept = tarvoss::onFrame(g, [&heardByOther] { ++heardByOther; });  // assigned over: the old one goes
    EXPECT_EQ(g.app.activeListeners, 1);
    g.pf.stepFrame();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardByOther, 1);

    { ListenerHandle gone = std::move(kept); }
    EXPECT_EQ(g.app.activeListeners, 0);
    g.pf.stepFrame();
    EXPECT_EQ(heardByOther, 1);
}

TEST(ListenerHandles, AHandlerMayTakeItselfOffWhileItRuns) {
    HeadlessGame game(bare());
    tarvoss::Game& g = game.g();
    int runs = 0;
    ListenerHandle self;
    self = tarvoss::onFrame(g, [&] {
        ++runs;
        self.reset();
    });
    game.advance(200);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(g.app.activeListeners, 0);
}

TEST(ListenerHandles, AHandleThatOutlivesItsGameDetachesNothing) {
    // As a computer's shell is owned by its own handlers: the platform drops them after the game.
    auto game = std::make_unique<HeadlessGame>(bare());
    ListenerHandle left = tarvoss::onFrame(game->g(), [] {});
    game.reset();
    left.reset();  // under the sanitizers, touching the gone game would be caught here
    EXPECT_FALSE(left.attached());
}

}  // namespace
