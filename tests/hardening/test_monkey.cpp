// SPDX-License-Identifier: GPL-3.0-or-later
// Random taps, touches, drags and back keys across every screen the game reaches, checking
// after each that the game still answers and that the battle's invariants hold.
// TARVOSS_LONG_TESTS=1 sends many more events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

#include "battle/input/Camera.h"
#include "battle/input/CommandModes.h"
#include "support/HeadlessGame.h"

namespace {

using testing_support::HeadlessGame;

// Returns the first broken rule as text, or an empty string when they all hold. The unit list and
// zoom are checked on every screen, the camera and touch handlers only in a battle that has its
// world layer.
std::string invariantBroken(tarvoss::Game& g) {
    const tarvoss::BattleState& b = g.battle;
    // The list is indexed from 1, so size() is its last valid index and the next free id, tankId,
    // is size() + 1.
    for (int id = 1; id <= b.tankObjects.size(); ++id)
        if (!b.tankObjects[id] || b.tankObjects[id]->id != id) return "unit id differs from its position " + std::to_string(id);
    if (b.tankId != b.tankObjects.size() + 1) return "tankId is not one past the end";
    if (b.ScaleX != b.ScaleY) return "ScaleX differs from ScaleY";
    // Exact comparison is sound here because 1, 0.75 and 0.5 have exact binary forms.
    if (b.ScaleX != 1.0f && b.ScaleX != 0.75f && b.ScaleX != 0.5f) return "zoom " + std::to_string(b.ScaleX);
    if (g.app.screen != "battle" || !b.GameObjects) return "";
    if (b.cameraX != b.GameObjects->x || b.cameraY != b.GameObjects->y) return "camera differs from the world layer";
    const float s = b.ScaleX;
    // The layer's offset is zero or negative, with half a pixel of tolerance. With a world 2000
    // wide at zoom 0.5 on a screen of 854, it must lie between 854 - 1000 - 0.5 = -146.5 and 0.5.
    auto inside = [](float at, float scale, float worldMax, float screen) {
        return at <= 0.5f && at >= screen - worldMax * scale - 0.5f;
    };
    // A cover screen counts only while it is attached to a parent; the camera limits are not
    // checked during that time.
    bool coverUp = g.battleScreen.coverScreen && g.battleScreen.coverScreen->parent();
    if (!coverUp && (!inside(b.cameraX, s, b.worldLimits.XMax, 854) || !inside(b.cameraY, s, b.worldLimits.YMax, 480)))
        return "camera outside the battlefield";
    if (tarvoss::humanHandlersAttached(g)) {
        for (const auto& u : b.tankObjects) {
            // The test runs both ways: a commandable unit without a handler fails, and so does a
            // handler left on any other unit.
            bool wants = u->colour == b.WhoseTurn && tarvoss::commandable(g, *u);
            if (wants != static_cast<bool>(u->view->onTouch)) return "unit " + std::to_string(u->id) + " handler";
        }
    }
    return "";
}

struct Monkey {
    // One seed feeds both the event generator and the game, so the seed and event number in a
    // failure message lead back to the same run.
    explicit Monkey(std::uint64_t seed) : rng(seed), game(HeadlessGame::Setup{.seed = seed}) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // A choice whose condition fails falls through to a later branch: 30 with no targets becomes a
    // random tap, and 85 outside a battle becomes a lone touch phase.
    std::string nextEvent() {
        std::ostringstream cmd;
        int kind = pick(1, 100);
        auto targets = tappableCentres();
        if (kind <= 45 && !targets.empty()) {
            tv::Vec2 at = targets[pick(0, static_cast<int>(targets.size()) - 1)];
            cmd << "tapat " << at.x << " " << at.y;
        } else if (kind <= 65) {
            cmd << "tapat " << pick(0, 853) << " " << pick(0, 479);
        } else if (kind <= 80) {
            cmd << "drag " << pick(0, 853) << " " << pick(0, 479) << " " << pick(0, 853) << " " << pick(0, 479);
        } else if (kind <= 90 && game.g().battle.tankObjects.size() > 0 && game.g().app.screen == "battle") {
            cmd << "dragunit " << pick(1, game.g().battle.tankObjects.size()) << " " << pick(-400, 400) << " "
                << pick(-400, 400);
        } else if (kind <= 93) {
            // A lone touch phase: a touch that moves or ends without having begun, or is cancelled.
            static const char* const kPhases[] = {"began", "moved", "ended", "cancelled"};
            cmd << "touch " << kPhases[pick(0, 3)] << " " << pick(0, 853) << " " << pick(0, 479);
        } else if (kind <= 96) {
            cmd << "key back";
        } else {
            cmd << "wait " << pick(1000, 6000);
        }
        // The wait belongs to the same script, so the invariants are checked after it has passed.
        cmd << "\nwait " << pick(20, 400) << "\n";
        return cmd.str();
    }

    // Where the objects that take taps or touches are now, on the screen.
    std::vector<tv::Vec2> tappableCentres() {
        std::vector<tv::Vec2> out;
        tv::forEachObject(game.pf().display.stage(), [&](tv::DisplayObject& obj) {
            if (!(obj.onTap || obj.onTouch) || !obj.isShown()) return;
            tv::Rect r = obj.screenBounds();
            tv::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
            // The upper bounds are exclusive, matching the random taps, which reach 853 and 479.
            if (c.x >= 0 && c.x < 854 && c.y >= 0 && c.y < 480) out.push_back(c);
        });
        return out;
    }

    std::mt19937_64 rng;
    HeadlessGame game;
};

// Only the variable's presence counts, whatever its value.
int eventsPerRun() { return std::getenv("TARVOSS_LONG_TESTS") ? 30000 : 3000; }

}  // namespace

TEST(Monkey, RandomInputNeverBreaksTheGame) {
    std::set<std::string> screensSeen;
    // Each seed starts a new game, while the set of screens gathers over all three runs.
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Monkey monkey(seed);
        for (int i = 0; i < eventsPerRun(); ++i) {
            std::string event = monkey.nextEvent();
            ASSERT_TRUE(monkey.game.script(event)) << monkey.game.error();
            std::string broken = invariantBroken(monkey.game.g());
            ASSERT_EQ(broken, "") << "seed " << seed << ", event " << i << ": " << event;
            screensSeen.insert(monkey.game.g().app.screen);
        }
    }
    EXPECT_TRUE(screensSeen.count("mainMenu"));
    EXPECT_GE(screensSeen.size(), 3u);  // the monkey got beyond the menu
    for (const auto& s : screensSeen) std::printf("screen reached: %s\n", s.c_str());
}
