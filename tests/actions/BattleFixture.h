// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bare battle for the unit actions: two human colours on an empty 3416 x 3416 field at zoom
// 1, no turn engine running, handlers called directly with touches at world points.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "screens/MainMenu.h"
#include "game/ActionState.h"
#include "battle/model/BattleState.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "battle/turns/BattleOpening.h"
#include "support/HeadlessGame.h"

namespace actions_test {

using Handler = bool (*)(tarvoss::Game&, tarvoss::Unit&, const tv::TouchEvent&);

// A touch at a world point, turned into the screen point the player would touch.
inline tv::TouchEvent touchAtWorld(const tarvoss::Game& g, tv::TouchPhase phase, float wx, float wy) {
    tv::TouchEvent ev;
    ev.phase = phase;
    ev.x = wx * g.battle.ScaleX + g.battle.cameraX;
    ev.y = wy * g.battle.ScaleX + g.battle.cameraY;
    return ev;
}

// Began on the unit's centre, moved to (dx, dy) away, ended there; true if every phase was taken.
inline bool dragFrom(tarvoss::Game& g, Handler handler, tarvoss::Unit& u, float dx, float dy) {
    const float x = u.x(), y = u.y();
    bool taken = handler(g, u, touchAtWorld(g, tv::TouchPhase::Began, x, y));
    taken = handler(g, u, touchAtWorld(g, tv::TouchPhase::Moved, x + dx, y + dy)) && taken;
    return handler(g, u, touchAtWorld(g, tv::TouchPhase::Ended, x + dx, y + dy)) && taken;
}

// Red and Blue, both human, on an open 3416 x 3416 field without fog: lay() places the units,
// then the battle opens as every battle does (Red's turn, zoom 0.75) and runs a moment.
inline void openHumanDuel(testing_support::HeadlessGame& game, const std::function<void(tarvoss::Game&)>& lay) {
    tarvoss::Game& g = game.g();
    tarvoss::closeMainMenu(g);
    for (const char* c : tarvoss::BattleState::kColours) g.battle.colour(c).player = "None";
    g.battle.colour("Red").player = "Human";
    g.battle.colour("Blue").player = "Human";
    g.battle.FogOfWarFlag = 0;
    tarvoss::resetBattle(g);
    tarvoss::newWorld(g, "OpenField", 3416, 3416, "Ground01.png");
    lay(g);
    tarvoss::openBattle(g);
    game.advance(100);
}

class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tarvoss::closeMainMenu(g);
        g.battle.colour("Red").player = "Human";
        g.battle.colour("Blue").player = "Human";
        tarvoss::resetBattle(g);
        tarvoss::newWorld(g, "ActionsTest", 3416, 3416, "Ground01.png");
        g.battle.cameraX = g.battle.cameraY = 0;
        g.battle.FogOfWarFlag = 0;
    }

    tarvoss::Unit& place(const char* type, const char* colour, float x, float y) {
        return tarvoss::placeUnit(g, type, colour, x, y);
    }

    tv::TouchEvent touchAt(tv::TouchPhase phase, float wx, float wy) const { return touchAtWorld(g, phase, wx, wy); }
    bool drag(Handler handler, tarvoss::Unit& u, float dx, float dy) { return dragFrom(g, handler, u, dx, dy); }

    bool printed(const std::string& line) const { return game.hasConsoleLine(line); }
    int timesPrinted(const std::string& line) {
        const auto& lines = game.pf().console.lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // Objects on the world layer showing a picture or sheet.
    int shownOnWorld(const std::string& file) const {
        int n = 0;
        for (const auto& obj : g.battle.GameObjects->children()) {
            if (auto* img = dynamic_cast<const tv::Image*>(obj.get()); img && img->file == file) ++n;
            if (auto* spr = dynamic_cast<const tv::Sprite*>(obj.get()); spr && spr->sheet.file == file) ++n;
        }
        return n;
    }

    void advance(double ms) { g.pf.advance(ms); }

    testing_support::HeadlessGame game;
    tarvoss::Game& g = game.g();
};

}  // namespace actions_test
