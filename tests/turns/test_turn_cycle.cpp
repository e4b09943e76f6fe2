// SPDX-License-Identifier: GPL-3.0-or-later
// The turn cycle: colour order with absent colours, the hand-over cover, the computer's turn
// behind its cover, and the closing of a round.
#include "battle/turns/TurnCycle.h"
#include "battle/turns/RoundClose.h"

#include "game/Listeners.h"
#include "battle/input/CommandModes.h"
#include "game/TurnTimers.h"
#include "support/BattleFixture.h"

namespace turns_test {

using tarvoss::Game;
using tarvoss::Unit;
using testing_support::BattleTest;
namespace {

using tarvoss::withInterest;

// Red's tank is unit(1) and Blue's unit(2) in the battles opened by openRedBlue; whatever `extra`
// places is numbered from 3.
class TurnCycleTest : public BattleTest {
protected:
    // `extra` is captured by value, so the callback keeps its own copy, and a null one is skipped.
    void openRedBlue(const std::string& players = "HHNN", const std::function<void(Game&)>& extra = nullptr) {
        openCustom(players, [this, extra](Game& game) {
            place("Tank01", "Red", 600, 600);
            place("Tank01", "Blue", 2200, 2400);
            if (extra) extra(game);
        });
    }
};

// Interest is 5 percent with the fraction dropped: 19 would give 19.95 and stays 19, 999 gives
// 1048.95 and becomes 1048. 20 and 100 come out whole, at 21 and 105, and must not slip down by a
// credit.
TEST(Interest, RoundsDownToWholeCredits) {
    struct Case {
        int money, expected;
    } cases[] = {{3000, 3150}, {19, 19}, {0, 0}, {20, 21}, {100, 105}, {999, 1048}, {123456, 129628}};
    for (const auto& c : cases) EXPECT_EQ(withInterest(c.money), c.expected) << c.money;
}

TEST_F(TurnCycleTest, ComputerPlaysBehindItsCoverThenAbsentColoursPassAndTheRoundCloses) {
    // Two sums that tell interest apart from rounding when the round closes: 3000 grows to 3150,
    // while 19 is too little to gain a credit.
    openRedBlue("HCNN", [this](Game&) {
        b().colour("Red").money = 3000;
        b().colour("Blue").money = 19;
    });
    EXPECT_EQ(shown("coverScreen"), nullptr);  // Red's first turn has no cover
    endTurnByTap();
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Blue);
    EXPECT_TRUE(hg.hasConsoleLine("IT IS NOW Blue's TURN TO PLAY"));
    ASSERT_NE(shown("coverScreen"), nullptr);
    ASSERT_NE(shown("movePctTxt"), nullptr);
    EXPECT_EQ(static_cast<tv::Text*>(shown("movePctTxt"))->text(), "0%");
    EXPECT_FLOAT_EQ(b().ScaleX, 1);  // the computer plays at scale 1
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
    // The count already reads 1 while Blue is still playing, and the closing of the round reports
    // the same 1.
    EXPECT_EQ(b().turnsPlayed, 1);

    // The computer plays Blue's turn; Yellow and Green take no part.
    for (int i = 0; i < 600 && b().WhoseTurn != tarvoss::Colour::Red; ++i) hg.advance(500);
    EXPECT_TRUE(hg.hasConsoleLine("turnsPlayed = 1"));
    EXPECT_EQ(b().colour("Red").money, 3150);
    EXPECT_EQ(b().colour("Blue").money, 19);
    EXPECT_EQ(b().colour("Green").money, 0);
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Red);
    EXPECT_FLOAT_EQ(b().ScaleX, 0.75f);  // the human's zoom is back
    EXPECT_EQ(shown("movePctTxt"), nullptr);
    ASSERT_NE(shown("turnSymbolButton"), nullptr);  // Red's hand-over
    // The cover alone does not give Red the controls; they come back when the symbol is tapped.
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
    takeTurnByTap();
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
    EXPECT_EQ(shown("coverScreen"), nullptr);
}

TEST_F(TurnCycleTest, HandOverShowsTheNewColourAndLooksAtItsFirstLiveRecord) {
    openRedBlue();
    endTurnByTap();
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Blue);
    // A null from shown() stays null through the static_cast, so the ASSERT still catches a
    // missing symbol before it is used.
    auto* symbol = static_cast<tv::Image*>(shown("turnSymbol"));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->file, "BlueSymbol.png");
    EXPECT_EQ(static_cast<tv::Image*>(shown("turnSymbolButton"))->file, "BlueSymbolBig.png");
    EXPECT_TRUE(g().pf.advert.isShowing());  // the banner between turns
    // (2200 - 427, 2400 - 240) at 0.75, within the limits
    EXPECT_NEAR(b().cameraX, -0.75 * 1773, 1e-2);
    // The world layer moves against the view, hence the minus signs: 0.75 x 1773 puts cameraX at
    // -1329.75 and 0.75 x 2160 puts cameraY at -1620.
    EXPECT_NEAR(b().cameraY, -0.75 * 2160, 1e-2);
    takeTurnByTap();
    EXPECT_FALSE(g().pf.advert.isShowing());
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
}

TEST_F(TurnCycleTest, RoundRecordsStrengthAndRestoresMovesAndShots) {
    openRedBlue("HHNN", [this](Game&) {
        place("Base", "Red", 300, 2000);
        place("Wall", "Blue", 2000, 300);
    });
    // Red's tank is spent by hand after the opening, so full values at the end can only come from
    // the round's restoring step.
    unit(1).moves = 0;
    unit(1).shots = 0;
    playRoundRedBlue();
    EXPECT_EQ(b().turnsPlayed, 1);
    ASSERT_EQ(b().colour("Red").trend.size(), 1u);
    // A closed round adds one entry to a colour's trend. Absent Green gets one too, with strength
    // 0.
    EXPECT_DOUBLE_EQ(b().colour("Red").trend[0], 2 + 9);   // a RHINO and a base
    EXPECT_DOUBLE_EQ(b().colour("Blue").trend[0], 2 + 7);  // walls count here
    EXPECT_DOUBLE_EQ(b().colour("Green").trend[0], 0);
    EXPECT_EQ(unit(1).moves, unit(1).reset);
    EXPECT_EQ(unit(1).shots, unit(1).shotsreset);
    playRoundRedBlue();
    ASSERT_EQ(b().colour("Red").trend.size(), 2u);
}

// Harvest is 100 per truck, and 150 pixels on either axis still counts. The money expected here
// carries no interest: a harvest of 200 that earned it in the same round would read 210.
TEST_F(TurnCycleTest, TrucksHarvestWithin150PixelsOnBothAxes) {
    openRedBlue("HHNN", [this](Game&) {
        tarvoss::DefineOre(g(), 1000, 1000, 3100);
        place("Tank20", "Red", 1000 + 150, 1000);     // harvests
        place("Tank20", "Blue", 1000 - 151, 1000);    // one pixel too far
        tarvoss::DefineOre(g(), 2000, 2000, 100);
        // Both trucks are in reach of a field holding exactly one load, so the order of the list
        // decides who is paid.
        place("Tank20", "Blue", 2000 - 60, 2000 + 150);  // first in list order: takes it
        place("Tank20", "Blue", 2000 + 60, 2000 - 150);  // finds it empty
        tarvoss::DefineOre(g(), 1000, 2500, 50);
        place("Tank20", "Red", 1000, 2500 - 100);
    });
    playRoundRedBlue();
    // A truck is paid the full 100 even from a field of 50, which is why that field ends at -50
    // further down.
    EXPECT_EQ(b().colour("Red").money, 200);  // 100 from each of its trucks, the last one from 50
    EXPECT_EQ(b().colour("Blue").money, 100);
    // Fields are indexed from 1 in the order they were defined. The first had 3100, lost one load
    // to Red's truck, and shows "set2" at 3000; the two used-up ones are moved off the map to x =
    // -1000.
    EXPECT_EQ(b().oreObjects[1].ore, 3000);
    EXPECT_EQ(b().oreObjects[1].view->sequence(), "set2");
    EXPECT_EQ(b().oreObjects[2].ore, 0);
    EXPECT_FLOAT_EQ(b().oreObjects[2].view->x, -1000);
    EXPECT_EQ(b().oreObjects[3].ore, -50);
    EXPECT_FLOAT_EQ(b().oreObjects[3].view->x, -1000);
    EXPECT_TRUE(hg.hasConsoleLine("RedMoney = 100"));
    EXPECT_TRUE(hg.hasConsoleLine("BlueMoney = 100"));
}

TEST_F(TurnCycleTest, EndingInFireModeHandsOverInMoveMode) {
    openRedBlue();
    hg.tap("armedButton");
    ASSERT_EQ(b().armed, 1);
    endTurnByTap();
    EXPECT_EQ(b().armed, 0);
    EXPECT_TRUE(hg.hasConsoleLine("armed = 0"));
    takeTurnByTap();
    // ArmedButton.png is the picture for move mode, in which armed is 0.
    EXPECT_EQ(static_cast<tv::Image*>(shown("armedButton"))->file, "ArmedButton.png");
}

TEST_F(TurnCycleTest, BackKeyAtTheHandOverTakesTheTurnAndIsConsumed) {
    int reachedSystem = 0;  // the oldest key listener: only keys nobody took get here
    // Added before the battle opens, so the battle's own key listeners are newer and get the key
    // first.
    g().pf.input.addKeyListener([&](const tv::KeyEvent&) {
        ++reachedSystem;
        return true;
    });
    openRedBlue();
    endTurnByTap();
    ASSERT_NE(shown("turnSymbolButton"), nullptr);
    pressBack();
    EXPECT_EQ(shown("coverScreen"), nullptr);
    EXPECT_TRUE(tarvoss::humanHandlersAttached(g()));
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Blue);
    // The hand-over's key listener has to go with the cover, or the next back key would be taken
    // as another hand-over instead of opening the menu.
    EXPECT_FALSE(screen().handOverKey.attached());
    pressBack();  // during the turn: the in-game menu opens over the paused battle
    EXPECT_FALSE(tarvoss::humanHandlersAttached(g()));
    EXPECT_EQ(b().WhoseTurn, tarvoss::Colour::Blue);
    EXPECT_EQ(reachedSystem, 0);
}

// A second Enter just after the one that took the turn is let go, whichever way the cover was
// taken; a later one, or a tap on the symbol, ends the turn as ever.
struct TurnKeyCase {
    // A script for the test harness: its first line takes Blue's turn, the rest is the press under
    // test.
    const char* takeThenPress;
    // Blue means that the turn goes on. Red means that it was ended, since Red is the next human
    // in this two-colour battle.
    tarvoss::Colour after;
};

class TurnKeyGuard : public TurnCycleTest, public testing::WithParamInterface<TurnKeyCase> {};

TEST_P(TurnKeyGuard, AnEnterRightAfterTheTurnWasTakenDoesNotEndIt) {
    openRedBlue();
    endTurnByTap();
    ASSERT_NE(shown("turnSymbolButton"), nullptr);
    ASSERT_TRUE(hg.script(GetParam().takeThenPress)) << hg.error();
    EXPECT_EQ(b().WhoseTurn, GetParam().after);
    // Ending Blue's turn puts up Red's hand-over cover, so the cover must be there exactly when
    // Red is next.
    EXPECT_EQ(shown("coverScreen") != nullptr, GetParam().after == tarvoss::Colour::Red);
}

// The guard must still hold 100 after the turn was taken and be over by 500. It holds back keys
// alone: the last case taps the symbol without waiting, and the turn ends.
INSTANTIATE_TEST_SUITE_P(Presses, TurnKeyGuard,
                         testing::Values(TurnKeyCase{"key enter\nkey enter", tarvoss::Colour::Blue},
                                         TurnKeyCase{"tap turnSymbolButton\nwait 100\nkey e", tarvoss::Colour::Blue},
                                         TurnKeyCase{"key enter\nwait 500\nkey enter", tarvoss::Colour::Red},
                                         TurnKeyCase{"key enter\ntap turnSymbol", tarvoss::Colour::Red}));

TEST_F(TurnCycleTest, HandOversPlayedByTapsLeaveNoKeyGuardBehind) {
    openRedBlue();
    // Each pass outlasts its guard by waiting 500, so guards that were never removed would pile up
    // over the six turns.
    for (int turn = 0; turn < 6; ++turn) {
        endTurnByTap();
        ASSERT_TRUE(hg.script("tap turnSymbolButton\nwait 500")) << hg.error();
    }
    hg.tap("turnSymbol");  // the first event after its time takes the last guard off
    EXPECT_FALSE(g().pf.input.hasFrontListeners());
}

TEST_F(TurnCycleTest, TimersOfAnEndedTurnNeverFire) {
    openRedBlue();
    int fired = 0;
    tarvoss::turnTimer(g(), 500, [&] { ++fired; });
    ASSERT_TRUE(hg.script("dragunit 1 200 0")) << hg.error();  // a move: three delayed fog updates
    // The test's own timer and the three fog updates make four.
    ASSERT_EQ(b().myTimers.size(), 4);
    // The ids are copied because ending the turn empties the list, and they are needed afterwards
    // to ask the clock about them.
    std::vector<tv::TimerId> ids(b().myTimers.begin(), b().myTimers.end());
    endTurnByTap();
    EXPECT_EQ(b().myTimers.size(), 0);
    EXPECT_EQ(b().myTimersN, 1);
    // An empty list is not enough: the timers must also be cancelled on the clock, or they would
    // fire in a later turn.
    for (tv::TimerId id : ids) EXPECT_FALSE(g().pf.clock.isPending(id));
    hg.advance(6000);
    EXPECT_EQ(fired, 0);
}

TEST_F(TurnCycleTest, RedAbsentAtTheOpeningPassesToTheNextPresentColour) {
    // handOver is true where the first present colour is human and has to tap the symbol, and
    // false where the computer starts by itself.
    struct Case {
        const char* players;
        const char* firstTurn;
        bool handOver;
    } cases[] = {{"NHHN", "Blue", true}, {"NCHN", "Blue", false}, {"NNNH", "Green", true}};
    for (const auto& c : cases) {
        openCustom(c.players, [this](Game&) {
            // The number of tanks placed so far spaces them 700 apart in y. Colours absent from
            // the battle get a tank too.
            for (const char* colour : {"Blue", "Yellow", "Green"}) place("Tank01", colour, 1000, 500 + 700.0f * b().tankObjects.size());
        });
        EXPECT_EQ(b().turnsPlayed, 1) << c.players;
        EXPECT_EQ(colourName(b().WhoseTurn), c.firstTurn) << c.players;
        EXPECT_NE(shown("coverScreen"), nullptr) << c.players;
        // A symbol without a tap handler does not count as a hand-over, so both the button and its
        // onTap are looked at.
        EXPECT_EQ(shown("turnSymbolButton") != nullptr && shown("turnSymbolButton")->onTap != nullptr, c.handOver)
            << c.players;
        EXPECT_EQ(shown("movePctTxt") != nullptr, !c.handOver) << c.players;
        // The opening zoom holds even when the computer starts, unlike a later computer turn,
        // which is played at scale 1.
        EXPECT_FLOAT_EQ(b().ScaleX, 0.75f) << c.players;
    }
}

TEST_F(TurnCycleTest, TheFirstHumanAfterAnOpeningComputerTurnGetsTheOpeningZoom) {
    struct Case {
        const char* players;
        const char* human;
    } cases[] = {{"CHNN", "Blue"}, {"NCHN", "Yellow"}};
    for (const auto& c : cases) {
        openCustom(c.players, [this](Game&) {
            place("Tank01", "Red", 600, 600);
            place("Tank01", "Blue", 2800, 600);
            place("Tank01", "Yellow", 600, 2800);
        });
        // Runs the opening computer turn until the human's colour comes up, with the same limit of
        // 600 steps against a computer that never finishes.
        for (int i = 0; i < 600 && colourName(b().WhoseTurn) != c.human; ++i) hg.advance(500);
        ASSERT_EQ(colourName(b().WhoseTurn), c.human) << c.players;
        ASSERT_NE(shown("turnSymbolButton"), nullptr) << c.players;  // the human's hand-over
        EXPECT_FLOAT_EQ(b().ScaleX, 0.75f) << c.players;
        // The stored scale and the scale of the world layer are separate values, and both must be
        // back at the opening zoom.
        EXPECT_FLOAT_EQ(b().GameObjects->xScale, 0.75f) << c.players;
    }
}

}  // namespace
}  // namespace turns_test
