// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A headless skirmish on the first map (Red and Blue human, fog off, no hints), with Red in
// turn at its base: Red's units are 1..3, its base 4, its deployment point (500, 500).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Game.h"
#include "screens/Screens.h"
#include "battle/input/CommandModes.h"
#include "screens/BuyMenu.h"
#include "support/BattleFixture.h"

namespace economy_test {

using tarvoss::Game;
using tarvoss::Unit;

class BuyTest : public testing_support::BattleTest {
protected:
    tarvoss::BuyScreen& buy() { return hg.g().screens->buy; }
    tarvoss::ColourState& red() { return b().colour("Red"); }

    // players: one letter per colour, H human, C computer, N none.
    void openBattle(const std::string& players = "HHNN") {
        g().app.MaxUnlocked = 8;  // a player who has seen the first map's hints
        openSkirmish(1, players);
        ASSERT_EQ(b().WhoseTurn, tarvoss::Colour::Red);
        ASSERT_TRUE(tarvoss::humanHandlersAttached(g()));
    }
    void openBuyMenu(int money, int options = 20) {
        red().money = money;
        b().buyMenuOptions = options;
        tarvoss::buyMenu(g());
        ASSERT_TRUE(buy().open);
    }

    bool responds(const std::string& name) {
        auto* obj = shown(name);
        return obj && obj->onTap;
    }
    std::vector<std::string> tappable() {
        auto names = hg.tappableNames();
        std::sort(names.begin(), names.end());
        return names;
    }
    // One upward drag of the list by `by` points (a finger moving from low on the screen up).
    void dragListUp(float by) {
        ASSERT_TRUE(hg.script("drag 427 440 427 " + std::to_string(440 - by))) << hg.error();
    }
    void dragListDown(float by) {
        ASSERT_TRUE(hg.script("drag 427 80 427 " + std::to_string(80 + by))) << hg.error();
    }
    // Scrolls as a player would until the named row picture lies wholly on the screen.
    void scrollToRow(const std::string& type) {
        for (int i = 0; i < 20; ++i) {
            tv::DisplayObject* row = shown(type);
            ASSERT_NE(row, nullptr) << type;
            tv::Rect r = row->screenBounds();
            if (r.y >= 80 && r.y + r.h <= 470) return;
            if (r.y + r.h > 470) dragListUp(std::min(300.0f, r.y + r.h - 400));
            else dragListDown(std::min(300.0f, 100 - r.y));
        }
        FAIL() << type << " never came into view";
    }
    Unit& lastUnit() { return *b().tankObjects[b().tankObjects.size()]; }
};

}  // namespace economy_test
