// SPDX-License-Identifier: GPL-3.0-or-later
// Three sessions of main menu -> skirmish setup -> battle -> in-game menu -> statistics ->
// main menu leave nothing behind: after each, the handlers, timers, tweens, frame handlers,
// bodies and display objects are as they were on the main menu before, the previous battle's
// layer and units are gone once the next battle has started, and (in a sanitizer build)
// LeakSanitizer finds no memory that nothing points to any more.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/HeadlessGame.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using testing_support::HeadlessGame;

namespace {

struct Census {
    int handlers = 0;
    std::size_t timers = 0, tweens = 0, frameListeners = 0, bodies = 0, objects = 0;
    bool operator==(const Census&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Census& c) {
    return out << "handlers " << c.handlers << ", timers " << c.timers << ", tweens " << c.tweens << ", frame handlers "
               << c.frameListeners << ", bodies " << c.bodies << ", display objects " << c.objects;
}

Census censusOf(HeadlessGame& game) {
    Census c;
    c.handlers = game.g().app.activeListeners;
    c.timers = game.pf().clock.pendingTimers();
    c.tweens = game.pf().clock.activeTweens();
    c.frameListeners = game.pf().clock.frameListeners();
    c.bodies = game.pf().physics.bodyCount();
    tv::forEachObject(game.pf().display.stage(), [&](tv::DisplayObject&) { ++c.objects; });
    return c;
}

// What the battle built, watched without keeping it alive.
struct BattleWatch {
    std::weak_ptr<tv::DisplayObject> worldLayer, statusBar;
    std::vector<std::weak_ptr<tarvoss::Unit>> units;
    std::vector<std::weak_ptr<tv::DisplayObject>> views;

    explicit BattleWatch(const tarvoss::Game& g) : worldLayer(g.battle.GameObjects), statusBar(g.battle.InfoBar) {
        for (const auto& u : g.battle.tankObjects) {
            units.push_back(u);
            views.push_back(u->view);
        }
    }
    int alive() const {
        int n = !worldLayer.expired() + !statusBar.expired();
        for (const auto& u : units) n += !u.expired();
        for (const auto& v : views) n += !v.expired();
        return n;
    }
};

void playOneSession(HeadlessGame& game, std::vector<BattleWatch>& watches) {
    ASSERT_TRUE(game.script("tap skirmishButton\nwait 1500\ntap startButton\nwait 2000\n")) << game.error();
    ASSERT_EQ(game.g().app.screen, "battle");
    ASSERT_GT(game.g().battle.tankObjects.size(), 0);
    watches.emplace_back(game.g());
    // A move, a shot and the buy menu, so that the battle has more than its opening.
    ASSERT_TRUE(game.script("dragunit 1 100 40\nwait 3000\ntap armedButton\ndragunit 1 -200 -150\nwait 3000\n"))
        << game.error();
    auto names = game.tappableNames();
    if (std::find(names.begin(), names.end(), "buyButton") != names.end()) {
        ASSERT_TRUE(game.script("tap buyButton\nwait 500\nkey back\nwait 500\n")) << game.error();
    }
    ASSERT_TRUE(game.script("key back\nwait 500\ntap menuQuitButton\nwait 1000\n")) << game.error();
    ASSERT_EQ(game.g().app.screen, "stats");
    ASSERT_TRUE(game.script("tap quitButton\nwait 3000\n")) << game.error();
    ASSERT_EQ(game.g().app.screen, "mainMenu");
}

}  // namespace

TEST(SessionLeaks, MenuBattleStatisticsAndBackLeaveNothingBehind) {
    std::vector<BattleWatch> watches;
    {
        HeadlessGame game;
        game.advance(3000);  // the main menu's intro
        ASSERT_EQ(game.g().app.screen, "mainMenu");
        const Census before = censusOf(game);
        for (int session = 1; session <= 3; ++session) {
            playOneSession(game, watches);
            if (HasFatalFailure()) return;
            EXPECT_EQ(censusOf(game), before) << "after session " << session;
            // The battle reset of each new battle lets go of the battle before it.
            for (std::size_t earlier = 0; earlier + 1 < watches.size(); ++earlier)
                EXPECT_EQ(watches[earlier].alive(), 0) << "battle " << earlier + 1 << " after session " << session;
        }
    }
    // The game is gone: so is everything any battle made.
    for (std::size_t i = 0; i < watches.size(); ++i) EXPECT_EQ(watches[i].alive(), 0) << "battle " << i + 1;
#if defined(__SANITIZE_ADDRESS__)
    watches.clear();  // a weak pointer still points at what it watched, which would hide a leak
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found unreachable memory (report above)";
#endif
}
