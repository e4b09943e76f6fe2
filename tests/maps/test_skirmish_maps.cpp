// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed skirmish maps: what each lays for every mix of players, the hint overlay of the
// first map and the base search of "Red Under Siege".
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "battle/model/BattleState.h"
#include "battle/model/Catalogue.h"
#include "battle/model/Terrain.h"
#include "battle/model/World.h"
#include "maps/HintOverlay.h"
#include "maps/MapBuilders.h"
#include "maps/MapCatalogue.h"
#include "maps/SkirmishLayouts.h"
#include "driver/BattleStart.h"
#include "support/BattleQueries.h"
#include "support/HeadlessGame.h"
#include "support/Sides.h"

using namespace tarvoss;

namespace {

using testing_support::unitsOf;

using testing_support::setPlayers;

using Point = std::pair<float, float>;
// Runs map builders on a headless game with a chosen seed and checks what they leave in g.battle.
// Seven maps are described by rows of kMaps, which one parameterised test compares for several
// mixes of players. Map 9 has tests of its own, because its bases come from a random search; one
// of them repeats that search step by step from a copy of the generator. The hint tests read the
// overlay from the stage, and the last test starts the skirmish maps and missions to look for
// complaints on the console. Players are set and the battle reset before a builder is called.
constexpr std::array<const char*, 4> kColours{"Red", "Blue", "Yellow", "Green"};

testing_support::HeadlessGame::Setup quietSetup(std::uint64_t seed = 7) {
    testing_support::HeadlessGame::Setup s;
    s.seed = seed;
    s.startUp = false;
    return s;
}

// Compares positions exactly; that works because the places asked for are whole numbers, which a
// float of this size holds without rounding.
bool hasUnitAt(Game& g, std::string_view colour, std::string_view type, float x, float y) {
    for (Unit* u : unitsOf(g, colour, type))
        if (u->x() == x && u->y() == y) return true;
    return false;
}

bool hasDepositAt(Game& g, float x, float y) {
    for (auto& d : g.battle.oreObjects)
        if (d.view->x == x && d.view->y == y) return true;
    return false;
}

// Whole tiles of 854 in rows, every other column turned, exactly covering the world.
void expectGroundCovers(Game& g, const char* picture) {
    const BattleState& b = g.battle;
    // The cast drops any remainder, and the two checks below then fail for a world that is not a
    // whole number of tiles: 5978 gives 7 and 7 * 854 = 5978, whereas 6000 would also give 7 and
    // miss.
    const int columns = static_cast<int>(b.worldLimits.XMax / 854);
    const int rows = static_cast<int>(b.worldLimits.YMax / 854);
    ASSERT_EQ(b.worldLimits.XMax, columns * 854.0f);
    ASSERT_EQ(b.worldLimits.YMax, rows * 854.0f);
    ASSERT_EQ(b.Ground.size(), columns * rows);
    for (int i = 1; i <= b.Ground.size(); ++i) {
        const auto& tile = b.Ground[i];
        // The list counts from 1. With 7 columns, i = 9 falls in row 1, column 1: 8 / 7 = 1 and 8
        // % 7 = 1, so its centre is at 1281, 1281.
        const int r = (i - 1) / columns, c = (i - 1) % columns;
        EXPECT_EQ(tile->file, picture);
        EXPECT_EQ(tile->x, 427 + 854.0f * c);
        EXPECT_EQ(tile->y, 427 + 854.0f * r);
        // The angle keeps growing by 180 for each column and is not brought back below 360: column
        // 2 is expected at 360, not 0.
        EXPECT_EQ(tile->rotation, 180.0f * c);
        EXPECT_EQ(tile->parent(), b.GameObjects.get());
    }
}

// Every list filled densely from 1, each entry's id its position, every view on the world layer.
void expectIdsArePositions(Game& g) {
    BattleState& b = g.battle;
    for (int i = 1; i <= b.tankObjects.size(); ++i) {
        EXPECT_EQ(b.tankObjects[i]->id, i);
        EXPECT_EQ(b.tankObjects[i]->view->parent(), b.GameObjects.get());
    }
    for (int i = 1; i <= b.treeObjects.size(); ++i) {
        EXPECT_EQ(b.treeObjects[i].id, i);
        EXPECT_EQ(b.treeObjects[i].type, "Tree");
    }
    for (int i = 1; i <= b.waterObjects.size(); ++i) EXPECT_EQ(b.waterObjects[i].id, i);
    // Each counter holds the next free id, so after 16 units tankId is 17. Deposits are checked
    // only by their counter.
    EXPECT_EQ(b.tankId, b.tankObjects.size() + 1);
    EXPECT_EQ(b.treeId, b.treeObjects.size() + 1);
    EXPECT_EQ(b.waterId, b.waterObjects.size() + 1);
    EXPECT_EQ(b.oreId, b.oreObjects.size() + 1);
}

// One row describes a map for any mix of players: the test multiplies out the amounts per colour,
// and those that depend on who plays are kept apart from the fixed ones. deploy and base go by
// colour in the order of kColours.
struct MapCase {
    const char* map;
    void (*build)(Game&);
    float width, height;
    const char* ground;
    int money;
    int unitsPerColour;  // base and starting units
    int wallsPerHuman;
    int terrain;         // rocks and trees laid by the map itself
    int water;
    int fixedOre;        // deposits at fixed places (map 6: the private ones of all four)
    int randomOre;       // what randomOrePlacement is asked for
    int mainlyAir;
    std::array<Point, 4> deploy;
    std::array<Point, 4> base;
};

// Level05 and Level08 agree in size, amount of terrain, deploy points and bases and differ in
// ground, money and random ore. Level06 alone has walls for humans, and its fixedOre is 0 because
// its private deposits come with the colours in play.
const MapCase kMaps[] = {
    {"Level01", Level01, 3416, 3416, "Ground01.png", 3000, 4, 0, 142, 0, 7, 0, 0,
     {{{500, 500}, {2600, 2900}, {500, 2850}, {2600, 600}}},
     {{{500, 300}, {3000, 3150}, {500, 3150}, {3000, 400}}}},
    {"Level02", Level02, 3416, 5124, "Ground01.png", 3000, 3, 0, 157, 0, 8, 0, 0,
     {{{1450, 600}, {1100, 2400}, {2400, 2800}, {1450, 4600}}},
     {{{1700, 400}, {1400, 2600}, {2100, 2600}, {1700, 4800}}}},
    {"Level03", Level03, 4270, 4270, "Ground01.png", 3000, 3, 0, 51, 124, 8, 0, 0,
     {{{500, 500}, {3800, 3800}, {500, 3800}, {3800, 500}}},
     {{{500, 300}, {3800, 4000}, {500, 4000}, {3800, 300}}}},
    {"Level04", Level04, 4270, 4270, "Ground01.png", 3000, 3, 0, 60, 0, 34, 0, 0,
     {{{500, 500}, {3800, 3800}, {500, 3800}, {3800, 500}}},
     {{{500, 300}, {3800, 4000}, {500, 4000}, {3800, 300}}}},
    {"Level05", Level05, 5978, 5124, "Ground01.png", 3000, 3, 0, 208, 0, 0, 16, 0,
     {{{1900, 1900}, {5000, 4300}, {2000, 4300}, {5000, 900}}},
     {{{1900, 1500}, {5000, 4700}, {2000, 4700}, {5000, 500}}}},
    {"Level06", Level06, 5978, 5124, "Ground02.png", 3000, 3, 11, 33, 75, 0, 12, 4,
     {{{1500, 1000}, {4700, 4500}, {1500, 4500}, {4700, 1000}}},
     {{{1200, 1000}, {5000, 4500}, {1200, 4500}, {5000, 1000}}}},
    {"Level08", Level08, 5978, 5124, "Ground02.png", 15000, 3, 0, 208, 0, 0, 10, 0,
     {{{1900, 1900}, {5000, 4300}, {2000, 4300}, {5000, 900}}},
     {{{1900, 1500}, {5000, 4700}, {2000, 4700}, {5000, 500}}}},
};

// Map 6's private deposits, two per colour in play.
const std::array<std::array<Point, 2>, 4> kThinIcePrivateOre{{
    {{{500, 300}, {600, 600}}},
    {{{5500, 4600}, {5600, 4900}}},
    {{{500, 4600}, {600, 4900}}},
    {{{5500, 300}, {5600, 600}}},
}};

// The parameter is the string of players; the maps are looped over inside the test. The plain
// TESTs further down share only the name and take no parameter.
class FixedSkirmishMaps : public ::testing::TestWithParam<std::string> {};

TEST_P(FixedSkirmishMaps, LayTheirWorldAndOnlyTheForcesOfColoursInPlay) {
    const std::string players = GetParam();
    for (const MapCase& m : kMaps) {
        SCOPED_TRACE(std::string(m.map) + " with " + players);
        // A new game for each map, so that each starts from the same seed and nothing of the
        // previous map remains.
        testing_support::HeadlessGame hg(quietSetup());
        Game& g = hg.g();
        setPlayers(g, players);
        resetBattle(g);
        m.build(g);
        BattleState& b = g.battle;

        EXPECT_EQ(b.Map, m.map);
        EXPECT_EQ(b.worldLimits.XMin, 0);
        EXPECT_EQ(b.worldLimits.YMin, 0);
        EXPECT_EQ(b.worldLimits.XMax, m.width);
        EXPECT_EQ(b.worldLimits.YMax, m.height);
        EXPECT_EQ(b.adjustedXMax, 854 - m.width);
        EXPECT_EQ(b.adjustedYMax, 480 - m.height);
        expectGroundCovers(g, m.ground);
        expectIdsArePositions(g);
        EXPECT_EQ(b.buyMenuOptions, 20);
        EXPECT_EQ(b.computerMainlyAirUnits, m.mainlyAir);
        EXPECT_EQ(b.computerNoAirUnits, 0);
        EXPECT_EQ(b.computerMainlyRocketUnits, 0);

        int expectedUnits = 0, none = 0, privateOre = 0;
        for (std::size_t i = 0; i < kColours.size(); ++i) {
            const char* colour = kColours[i];
            SCOPED_TRACE(colour);
            const ColourState& c = b.colour(colour);
            EXPECT_EQ(c.deployX, m.deploy[i].first);
            EXPECT_EQ(c.deployY, m.deploy[i].second);
            const bool playing = players[i] != 'N';
            const bool human = players[i] == 'H';
            none += playing ? 0 : 1;
            EXPECT_EQ(c.money, playing ? m.money : 0);
            // A human on Level06 has 3 + 11 = 14 units, any other player there 3.
            const int walls = human ? m.wallsPerHuman : 0;
            EXPECT_EQ(static_cast<int>(unitsOf(g, colour).size()), playing ? m.unitsPerColour + walls : 0);
            EXPECT_EQ(static_cast<int>(unitsOf(g, colour, "Wall").size()), walls);
            // Comparing with playing checks both ways: the base stands at its place if the colour
            // plays and is absent if not.
            EXPECT_EQ(hasUnitAt(g, colour, "Base", m.base[i].first, m.base[i].second), playing);
            EXPECT_EQ(unitsOf(g, colour, "Base").size(), playing ? 1u : 0u);
            expectedUnits += playing ? m.unitsPerColour + walls : 0;
            if (std::string_view(m.map) == "Level06") {
                for (const Point& p : kThinIcePrivateOre[i]) EXPECT_EQ(hasDepositAt(g, p.first, p.second), playing);
                privateOre += playing ? 2 : 0;
            }
        }
        EXPECT_EQ(b.tankObjects.size(), expectedUnits);
        EXPECT_EQ(b.treeObjects.size(), m.terrain);
        EXPECT_EQ(b.waterObjects.size(), m.water);
        const int fixedOre = m.fixedOre + privateOre;
        EXPECT_GE(b.oreObjects.size(), fixedOre);
        // The scattering may fall short, so random ore only has an upper limit. On Level06 with
        // HCNC three colours bring 6 private deposits and one is out, which allows 6 to 6 + 12 - 3
        // = 15. The max keeps the limit from dropping below the fixed ore.
        EXPECT_LE(b.oreObjects.size(), fixedOre + std::max(0, m.randomOre - 3 * none));
        if (m.randomOre == 0) {
            EXPECT_EQ(b.oreObjects.size(), fixedOre);
        }
    }
}

// Across these mixes each colour is left out at least once and played by a human at least once.
INSTANTIATE_TEST_SUITE_P(Players, FixedSkirmishMaps, ::testing::Values("HHHH", "HCNC", "NHHN", "CNNH"));

TEST(FixedSkirmishMaps, BushlandWithAllFourHasSixteenUnitsAndItsTreesAfterTheForces) {
    testing_support::HeadlessGame hg(quietSetup());
    Game& g = hg.g();
    setPlayers(g, "HHHH");
    resetBattle(g);
    Level01(g);
    BattleState& b = g.battle;
    ASSERT_EQ(b.tankObjects.size(), 16);
    EXPECT_EQ(b.treeObjects.size(), 142);
    EXPECT_EQ(b.oreObjects.size(), 7);
    // Red first: three Tank01 in a row facing down, then its base.
    for (int k = 0; k < 3; ++k) {
        // Red's tanks take ids 1 to 3 at x 760, 820 and 880, and its base id 4; these four are its
        // share of the 16.
        const Unit& u = *b.tankObjects[k + 1];
        EXPECT_EQ(u.type, "Tank01");
        EXPECT_EQ(u.x(), 760 + 60.0f * k);
        EXPECT_EQ(u.y(), 400);
        EXPECT_EQ(u.rotation(), 180);
    }
    EXPECT_EQ(b.tankObjects[4]->type, "Base");
    // The two rocks come first among the trees, each turned 90; ore holds 5000 each.
    EXPECT_EQ(b.treeObjects[1].view->x, 1700);
    EXPECT_EQ(b.treeObjects[2].view->x, 1900);
    EXPECT_EQ(b.treeObjects[2].view->rotation, 90);
    for (auto& d : b.oreObjects) EXPECT_EQ(d.ore, 5000);
    // The top border row: 25 trees at y 77, 150 apart from x 177.
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(b.treeObjects[3 + k].view->x, 177 + 150.0f * k);
        EXPECT_EQ(b.treeObjects[3 + k].view->y, 77);
    }
}

TEST(FixedSkirmishMaps, TheInteriorTreesStayClearOfEveryStartingForce) {
    // The loosely laid lines and groups must not crowd a base or a starting unit.
    for (const MapCase& m : kMaps) {
        SCOPED_TRACE(m.map);
        testing_support::HeadlessGame hg(quietSetup(11));
        Game& g = hg.g();
        setPlayers(g, "HHHH");
        resetBattle(g);
        m.build(g);
        for (auto& t : g.battle.treeObjects) {
            for (auto& u : g.battle.tankObjects) {
                if (u->type == "Wall") continue;
                // Both gaps must be under 100 to count as close, so the area kept clear is a
                // square of 200 a side around each unit.
                const bool close = std::fabs(t.view->x - u->x()) < 100 && std::fabs(t.view->y - u->y()) < 100;
                EXPECT_FALSE(close) << t.view->x << "," << t.view->y << " by " << u->type << " at " << u->x()
                                    << "," << u->y();
            }
        }
    }
}

// ---- the hint overlay of the first map ----

struct HintCase {
    double maxUnlocked;
    const char* red;
    bool shown;
};

// The overlay needs two things at once: Red played by a human, and MaxUnlocked at 1. The last two
// cases keep MaxUnlocked at 1 and take Red away from the human.
TEST(BushlandHints, AreShownOnlyToAHumanRedBeforeTheFirstMissionIsWon) {
    const HintCase cases[] = {{1, "HCCC", true}, {2, "HCCC", false}, {5, "HCCC", false}, {1, "CHCC", false},
                              {1, "NHHC", false}};
    for (const HintCase& c : cases) {
        SCOPED_TRACE(std::string(c.red) + " unlocked " + std::to_string(c.maxUnlocked));
        testing_support::HeadlessGame hg(quietSetup());
        Game& g = hg.g();
        // Set before the map is built, because Level01 decides then whether to lay the overlay.
        g.app.MaxUnlocked = c.maxUnlocked;
        setPlayers(g, c.red);
        resetBattle(g);
        Level01(g);
        EXPECT_EQ(hintOverlay(g) != nullptr, c.shown);
    }
}

TEST(BushlandHints, PointAtTheirControlsFromJustRightOfTheStatusBarAndFadeAway) {
    testing_support::HeadlessGame hg(quietSetup());
    Game& g = hg.g();
    setPlayers(g, "HCNN");
    resetBattle(g);
    Level01(g);
    auto help = hintOverlay(g);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parent(), &g.pf.display.stage());  // not on the world layer
    EXPECT_EQ(help->name, "GameHelp");

    const std::vector<std::pair<std::string, float>> expected{
        {"End turn", 40}, {"Arm for attack", 120}, {"Purchase more units", 330}};
    std::vector<tv::Image*> arrows;
    std::vector<tv::Text*> texts;
    // Arrows and texts are told apart by their type and each kept in the order of the children, so
    // index i pairs an arrow with its text only if the overlay adds them in the order of expected.
    for (const auto& child : help->children()) {
        if (auto* a = dynamic_cast<tv::Image*>(child.get())) arrows.push_back(a);
        if (auto* t = dynamic_cast<tv::Text*>(child.get())) texts.push_back(t);
    }
    ASSERT_EQ(arrows.size(), expected.size());
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        const tv::Image& arrow = *arrows[i];
        const tv::Text& text = *texts[i];
        EXPECT_EQ(arrow.file, "Arrow.png");
        EXPECT_FLOAT_EQ(arrow.xScale, 0.8f);
        EXPECT_FLOAT_EQ(arrow.yScale, 0.8f);
        EXPECT_EQ(arrow.rotation, 0);  // the picture points left
        EXPECT_EQ(arrow.y, expected[i].second);
        EXPECT_EQ(text.text(), expected[i].first);
        EXPECT_EQ(text.y, expected[i].second);
        EXPECT_EQ(text.font, tv::Font::Calibri);
        EXPECT_EQ(text.fontSize, 35);
        EXPECT_EQ(text.color.r, 255);
        EXPECT_EQ(text.color.g, 255);
        EXPECT_EQ(text.color.b, 255);
        const tv::Rect a = arrow.screenBounds(), t = text.screenBounds();
        EXPECT_GT(a.x, 35);  // right of the bar's middle, clear of its controls
        EXPECT_GE(t.x, a.x + a.w);  // the text starts just right of its arrow
        EXPECT_LT(t.x, a.x + a.w + 30);
    }

    EXPECT_EQ(help->alpha, 1);
    // Half the opacity is gone after 7500, and a further 7600 makes 15100, just past twice that
    // time, by which the overlay has been removed and its children with it.
    hg.advance(7500);
    EXPECT_NEAR(help->alpha, 0.5f, 0.05f);
    EXPECT_EQ(hintOverlay(g), help);
    hg.advance(7600);
    EXPECT_EQ(hintOverlay(g), nullptr);
    EXPECT_EQ(help->numChildren(), 0u);
}

// Both maps are built in the same game and no time passes between them, so the first overlay
// cannot have faded; the reset or the second build has to clear it away.
TEST(BushlandHints, ANewOverlayReplacesOneLeftOverFromTheLastBattle) {
    testing_support::HeadlessGame hg(quietSetup());
    Game& g = hg.g();
    setPlayers(g, "HCNN");
    resetBattle(g);
    Level01(g);
    auto first = hintOverlay(g);
    resetBattle(g);
    Level01(g);
    int overlays = 0;
    for (const auto& child : g.pf.display.stage().children()) overlays += child->name == "GameHelp" ? 1 : 0;
    EXPECT_EQ(overlays, 1);
    EXPECT_NE(hintOverlay(g), first);
}

// ---- map 9, "Red Under Siege" ----

TEST(RedUnderSiege, RedsBaseIsFixedAndShieldedByWallsWhenHuman) {
    // Three seeds show that Red's base does not move with the random draws, although the search
    // places it.
    for (std::uint64_t seed : {7u, 8u, 9u}) {
        for (const char* players : {"HCCC", "CHHH"}) {
            SCOPED_TRACE(std::string(players) + " seed " + std::to_string(seed));
            testing_support::HeadlessGame hg(quietSetup(seed));
            Game& g = hg.g();
            setPlayers(g, players);
            resetBattle(g);
            Level09(g);
            BattleState& b = g.battle;
            const bool human = players[0] == 'H';
            // Only a human Red has walls, and they take ids 1 to 15, which moves the base to id
            // 16; otherwise it has id 1.
            const int walls = human ? 15 : 0;
            // The walls come first, so the search keeps every base away from them too.
            for (int i = 1; i <= walls; ++i) {
                EXPECT_EQ(b.tankObjects[i]->type, "Wall");
                EXPECT_EQ(b.tankObjects[i]->colour, Colour::Red);
            }
            if (human) {
                EXPECT_TRUE(hasUnitAt(g, "Red", "Wall", 1000, 1600));
                EXPECT_TRUE(hasUnitAt(g, "Red", "Wall", 1800, 1600));
                EXPECT_TRUE(hasUnitAt(g, "Red", "Wall", 1875, 1075));
                EXPECT_TRUE(hasUnitAt(g, "Red", "Wall", 1875, 1575));
            }
            EXPECT_EQ(static_cast<int>(unitsOf(g, "Red", "Wall").size()), walls);
            ASSERT_GT(b.tankObjects.size(), walls);
            // Red is first in the search's queue, so its base is the first unit after the walls.
            const Unit& base = *b.tankObjects[walls + 1];
            EXPECT_EQ(base.type, "Base");
            EXPECT_EQ(base.colour, Colour::Red);
            EXPECT_EQ(base.x(), 1000);
            EXPECT_EQ(base.y(), 1000);
            EXPECT_TRUE(hasUnitAt(g, "Red", "Tank06", 1000, 1200));
            EXPECT_EQ(b.colour("Red").money, 5000);
            EXPECT_EQ(b.colour("Red").deployX, 1000);
            EXPECT_EQ(b.colour("Red").deployY, 1200);
        }
    }
}

TEST(RedUnderSiege, EveryPlacedColourHasItsPumaBelowItsBaseAndTheMapItsScatteredTerrain) {
    for (const char* players : {"HCCC", "NHCH", "HNNC"}) {
        SCOPED_TRACE(players);
        testing_support::HeadlessGame hg(quietSetup());
        Game& g = hg.g();
        setPlayers(g, players);
        resetBattle(g);
        Level09(g);
        BattleState& b = g.battle;
        EXPECT_EQ(b.Map, "Level09");
        expectGroundCovers(g, "Ground02.png");
        EXPECT_EQ(b.Ground.size(), 30);
        expectIdsArePositions(g);

        int none = 0;
        for (std::size_t i = 0; i < kColours.size(); ++i) {
            const char* colour = kColours[i];
            SCOPED_TRACE(colour);
            const ColourState& c = b.colour(colour);
            const auto bases = unitsOf(g, colour, "Base");
            const auto pumas = unitsOf(g, colour, "Tank06");
            if (players[i] == 'N') {
                ++none;
                EXPECT_TRUE(unitsOf(g, colour).empty());
                EXPECT_EQ(c.money, 0);
                continue;
            }
            ASSERT_EQ(bases.size(), 1u);  // with three tries in a hundred and one, all are found
            ASSERT_EQ(pumas.size(), 1u);
            const Unit& base = *bases[0];
            EXPECT_EQ(pumas[0]->x(), base.x());
            EXPECT_EQ(pumas[0]->y(), base.y() + 200);
            EXPECT_EQ(pumas[0]->rotation(), 90);
            EXPECT_EQ(c.deployX, pumas[0]->x());
            EXPECT_EQ(c.deployY, pumas[0]->y());
            EXPECT_EQ(c.money, 5000);
            EXPECT_GE(base.x(), 300);
            EXPECT_LE(base.x(), 5124 - 300);
            EXPECT_GE(base.y(), 300);
            EXPECT_LE(base.y(), 4270 - 300);
            for (int d = 1; d <= 3; ++d) {  // the fixed deposits by Red's corner
                const auto& ore = b.oreObjects[d];
                EXPECT_FALSE(std::fabs(ore.view->x - base.x()) < 200 && std::fabs(ore.view->y - base.y()) < 200);
            }
        }
        // 40 rocks along the top, 35 down the left, then up to 30 rocks and 10 trees at random.
        ASSERT_GE(b.treeObjects.size(), 75);
        // 40 + 35 border rocks are certain; with up to 30 rocks and 10 trees more the list can
        // reach 115.
        EXPECT_LE(b.treeObjects.size(), 115);
        for (int k = 0; k < 40; ++k) {
            const auto& r = *b.treeObjects[k + 1].view;
            EXPECT_EQ(r.x, 177 + 150.0f * k);
            EXPECT_GE(r.y, 77);
            EXPECT_LE(r.y, 177);
        }
        for (int k = 0; k < 35; ++k) {
            const auto& r = *b.treeObjects[k + 41].view;
            EXPECT_GE(r.x, 227);
            EXPECT_LE(r.x, 327);
            EXPECT_EQ(r.y, 227 + 150.0f * k);
        }
        EXPECT_EQ(b.oreObjects[1].view->x, 600);
        EXPECT_EQ(b.oreObjects[1].view->y, 500);
        EXPECT_GE(b.oreObjects.size(), 3);
        // 3 fixed deposits and at most 15 scattered ones, less 3 for each colour out: HNNC allows
        // 3 + 15 - 6 = 12.
        EXPECT_LE(b.oreObjects.size(), 3 + 15 - 3 * none);
    }
}

// The search replayed from the same random source: each try's point, the shrinking clearance
// against every record placed so far and the 200 kept from deposits decide who is placed where.
TEST(RedUnderSiege, TheBaseSearchPlacesEachColourAtTheFirstTryThatKeepsItsDistance) {
    for (const char* players : {"HCCC", "NCCC", "CNHN"}) {
        SCOPED_TRACE(players);
        testing_support::HeadlessGame hg(quietSetup(3));
        Game& g = hg.g();
        setPlayers(g, players);
        resetBattle(g);
        // The test lays a bare world of its own with two deposits and one wall, so that it knows
        // every record the search can meet.
        newWorld(g, "Level09", 5124, 4270, "Ground02.png");
        DefineOre(g, 600, 500, 5000);
        DefineOre(g, 2500, 2500, 5000);
        placeUnit(g, "Wall", "Red", 1400, 1400);

        std::vector<Point> standing{{1400, 1400}};
        const std::vector<Point> ore{{600, 500}, {2500, 2500}};
        std::vector<std::pair<std::string, Point>> expected;  // colour, base
        std::vector<std::string> waiting;
        for (std::size_t i = 0; i < kColours.size(); ++i)
            if (players[i] != 'N') waiting.push_back(kColours[i]);
        // The copy must be taken after the world is laid and before the search runs; then both
        // draw the same numbers, and drawing from the copy does not move the game's generator on.
        tv::Random replay = g.pf.random;
        for (int k = 0; k <= 100 && !waiting.empty(); ++k) {
            // x is drawn before y on every try, even one that is refused; another order would
            // shift all the draws that follow.
            const float x = static_cast<float>(replay.range(300, 5124 - 300));
            const float y = static_cast<float>(replay.range(300, 4270 - 300));
            // The clearance falls from 5000 at k = 0 to 0 at k = 100. The wall alone refuses every
            // try up to k = 31: the clearance is then 3450, and no drawn point is more than 4824 -
            // 1400 = 3424 from it in x or 3970 - 1400 = 2570 in y.
            const float clearance = 5000.0f - 50.0f * k;
            bool refused = false;
            // A point passes when it is far enough in x or in y; only being too near in both
            // refuses it.
            for (const Point& p : standing)
                refused |= std::fabs(p.first - x) < clearance && std::fabs(p.second - y) < clearance;
            for (const Point& p : ore) refused |= std::fabs(p.first - x) < 200 && std::fabs(p.second - y) < 200;
            // A refused try is used up, and the same colour waits for the next one.
            if (refused) continue;
            const std::string colour = waiting.front();
            waiting.erase(waiting.begin());
            // Red also needs a try that succeeds, but the point drawn serves only as the test: its
            // base goes to 1000, 1000.
            const Point base = colour == "Red" ? Point{1000, 1000} : Point{x, y};
            expected.emplace_back(colour, base);
            standing.push_back(base);
            // The Tank06 200 below the base counts as well, so later tries keep clear of both
            // units.
            standing.push_back({base.first, base.second + 200});
        }

        siegeBaseSearch(g);
        ASSERT_EQ(g.battle.tankObjects.size(), 1 + 2 * static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Unit 1 is the wall, and each colour adds a base and then a Tank06, so the bases
            // start at id 2 and take every second id.
            const Unit& base = *g.battle.tankObjects[2 + 2 * static_cast<int>(i)];
            EXPECT_EQ(base.type, "Base");
            EXPECT_EQ(colourName(base.colour), expected[i].first);
            EXPECT_EQ(base.x(), expected[i].second.first);
            EXPECT_EQ(base.y(), expected[i].second.second);
        }
        // Whoever found no place in the 101 tries gets no money either.
        for (const std::string& colour : waiting) EXPECT_EQ(g.battle.colour(colour).money, 0);
    }
}

// Every map and mission places only units of known types and colours: a mistyped builder
// would say "unknown ..." on the console.
TEST(EveryBuilder, PlacesOnlyKnownTypesAndColours) {
    // Every skirmish map is started with all four colours in play, so that no colour's placing is
    // passed over; missions are started without a players string.
    std::vector<BattleRequest> requests;
    for (int map = 1; map <= kSkirmishMaps; ++map) requests.push_back({.skirmish = map, .mission = {}, .players = "HHHH"});
    for (int mission = 1; mission <= 8; ++mission) requests.push_back({.skirmish = {}, .mission = mission});
    for (const BattleRequest& r : requests) {
        testing_support::HeadlessGame game(quietSetup());
        std::string error;
        ASSERT_TRUE(startBattle(game.g(), r, &error)) << error;
        EXPECT_FALSE(game.g().battle.tankObjects.empty());
        // Only a line that begins with the word counts; position 0 lets rfind match nowhere else.
        for (const std::string& line : game.pf().console.lines())
            EXPECT_EQ(line.rfind("unknown", 0), std::string::npos)
                << (r.skirmish ? "map " + std::to_string(*r.skirmish) : "mission " + std::to_string(*r.mission)) << ": "
                << line;
    }
}

}  // namespace
