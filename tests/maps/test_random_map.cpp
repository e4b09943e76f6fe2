// SPDX-License-Identifier: GPL-3.0-or-later
// The random map: its options and their cycles, what each option asks of the generator, and
// the bases or armies it places.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/model/BattleState.h"
#include "maps/MapBuilders.h"
#include "maps/MapCatalogue.h"
#include "maps/RandomMap.h"
#include "battle/model/RandomMapOptions.h"
#include "support/BattleQueries.h"
#include "support/HeadlessGame.h"
#include "support/Sides.h"

namespace {

using testing_support::pictureOf;

using testing_support::HeadlessGame;
using testing_support::setPlayers;
using tarvoss::Game;
using tarvoss::RandomMapOptions;
using tarvoss::RandomMapRow;

// Checks the random map in two stages: first the option rows and the functions that turn options
// into amounts, which need no game, then whole maps built in a headless one. The later tests fill
// a RandomMapOptions, hand it to the fixture's build, and read units, deposits and terrain back
// from g.battle. Since positions are drawn at random, they check limits, distances and order
// rather than exact places on the map. The colours stand here in the order of the letters in a
// players string, so "HCNC" leaves Yellow out.
constexpr const char* kColours[] = {"Red", "Blue", "Yellow", "Green"};

TEST(RandomMapOptionRows, StartAtTheirInitialValues) {
    const RandomMapOptions o;
    EXPECT_EQ(o.mapType, "Snow");
    EXPECT_EQ(o.mapSize, "Average");
    EXPECT_EQ(o.mapScenery, "Temperate");
    EXPECT_EQ(o.mapOre, "Average");
    EXPECT_EQ(o.mapGameType, "Bases");
    EXPECT_EQ(o.mapMoney, "Average");
    EXPECT_EQ(o.mapTech, 20);
    const char* labels[] = {"Land:", "Size:", "Scenery:", "Ore:", "Game:", "Credits:", "Tech:"};
    for (std::size_t i = 0; i < 7; ++i) {
        const auto& row = tarvoss::randomMapRows()[i];
        EXPECT_STREQ(row.label, labels[i]);
        // The default in RandomMapOptions and the first entry of the row's list must agree; were
        // they to differ, a row would open in the middle of its cycle.
        EXPECT_EQ(row.values.front(), tarvoss::optionText(o, row.row)) << labels[i];
    }
}

// Each tap steps to the next value; after the last comes the first again.
TEST(RandomMapOptionRows, TapsCycleThroughEveryValue) {
    // Each list opens with the default, not with the lowest value: Small follows Gigantic, and
    // Tech goes from 20 to 4 and climbs to 19 before it wraps.
    const std::map<RandomMapRow, std::vector<std::string>> cycles{
        {RandomMapRow::Land, {"Snow", "Dirt"}},
        {RandomMapRow::Size, {"Average", "Large", "Massive", "Gigantic", "Small"}},
        {RandomMapRow::Scenery, {"Temperate", "Barren", "Deep Forest", "Mountains"}},
        {RandomMapRow::Ore, {"Average", "Plentiful", "Glorious", "Scarce"}},
        {RandomMapRow::Game, {"Bases", "Armies"}},
        {RandomMapRow::Credits, {"Average", "Plentiful", "Glorious", "Scarce"}},
        {RandomMapRow::Tech, {"20", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17",
                              "18", "19"}},
    };
    for (const auto& [row, values] : cycles) {
        RandomMapOptions o;
        // With the five sizes, tap 4 expects index 4, Small, and tap 5 expects 5 % 5 = 0, Average
        // again; the last round thus proves the wrap.
        for (std::size_t tap = 1; tap <= values.size(); ++tap) {
            tarvoss::stepOption(o, row);
            EXPECT_EQ(tarvoss::optionText(o, row), values[tap % values.size()]) << tarvoss::randomMapRow(row).label;
        }
    }
    RandomMapOptions o;
    // Tech has 17 values, 20 and 4 to 19, so 17 taps make one full round. This reads the number
    // itself, where the loop above compared only its text.
    for (int tap = 0; tap < 17; ++tap) tarvoss::stepOption(o, RandomMapRow::Tech);
    EXPECT_EQ(o.mapTech, 20);
}

// Game has two values, so one step selects Armies and a second returns to Bases. Credits is
// stepped first, from Average to Plentiful, to show that hiding a row leaves its value alone.
TEST(RandomMapOptionRows, ArmiesHideCreditsAndTech) {
    RandomMapOptions o;
    tarvoss::stepOption(o, RandomMapRow::Credits);
    tarvoss::stepOption(o, RandomMapRow::Game);
    EXPECT_FALSE(tarvoss::rowShown(o, RandomMapRow::Credits));
    EXPECT_FALSE(tarvoss::rowShown(o, RandomMapRow::Tech));
    EXPECT_TRUE(tarvoss::rowShown(o, RandomMapRow::Ore));
    tarvoss::stepOption(o, RandomMapRow::Game);
    EXPECT_TRUE(tarvoss::rowShown(o, RandomMapRow::Credits));
    EXPECT_EQ(o.mapMoney, "Plentiful");  // kept while hidden
}

// The number asked for is a sum, an amount for the ore row plus an extra for the size: Large with
// Plentiful gives 20 + 2 = 22.
TEST(RandomMapAsks, DepositsBySizeAndOre) {
    const std::map<std::string, int> extra{{"Small", 0}, {"Average", 0}, {"Large", 2}, {"Massive", 3}, {"Gigantic", 4}};
    const std::map<std::string, int> ore{{"Scarce", 12}, {"Average", 16}, {"Plentiful", 20}, {"Glorious", 24}};
    for (const auto& [size, e] : extra)
        for (const auto& [amount, n] : ore) {
            RandomMapOptions o;
            o.mapSize = size;
            o.mapOre = amount;
            EXPECT_EQ(tarvoss::oreDepositsAsked(o), n + e) << size << " " << amount;
        }
}

// Scenery is a product, unlike ore: Mountains on a Large map asks for 20 * 8 = 160 rocks and 2 * 8
// = 16 trees. The air flag depends on the scenery alone.
TEST(RandomMapAsks, SceneryBySizeAndKind) {
    const std::map<std::string, int> factor{{"Small", 4}, {"Average", 5}, {"Large", 8}, {"Massive", 11}, {"Gigantic", 14}};
    struct Kind {
        int rocks, trees;
        bool air;
    };
    const std::map<std::string, Kind> kinds{
        {"Temperate", {3, 12, false}}, {"Barren", {2, 1, false}}, {"Deep Forest", {1, 20, true}}, {"Mountains", {20, 2, true}}};
    for (const auto& [size, f] : factor)
        for (const auto& [scenery, k] : kinds) {
            RandomMapOptions o;
            o.mapSize = size;
            o.mapScenery = scenery;
            const auto s = tarvoss::sceneryAsked(o);
            EXPECT_EQ(s.rocks, k.rocks * f) << size << " " << scenery;
            EXPECT_EQ(s.trees, k.trees * f) << size << " " << scenery;
            EXPECT_EQ(s.mainlyAir, k.air);
        }
    EXPECT_EQ(tarvoss::startingCredits("Scarce"), 1000);
    EXPECT_EQ(tarvoss::startingCredits("Average"), 3000);
    EXPECT_EQ(tarvoss::startingCredits("Plentiful"), 5000);
    EXPECT_EQ(tarvoss::startingCredits("Glorious"), 10000);
}

// Each test gets its own headless game, made with startUp off. One test may call build many times,
// so whatever a former map left behind must not show in the next.
class RandomMap : public ::testing::Test {
protected:
    HeadlessGame hg{HeadlessGame::Setup{.startUp = false}};
    // Must stay below hg: members are initialised in the order of their declaration, and this
    // reference is taken from hg.
    Game& g = hg.g();

    // Players and options are set before the builder runs, since it is given nothing but the game
    // and the map number. The return type has to be void, because ASSERT_TRUE leaves the function
    // with a bare return.
    void build(const RandomMapOptions& o, const std::string& players = "HCCC") {
        setPlayers(g, players);
        for (const char* c : kColours) g.battle.colour(c).money = 99;  // left over from before
        g.randomMapOptions = o;
        tarvoss::resetBattle(g);
        ASSERT_TRUE(tarvoss::buildSkirmishMap(g, 7));
    }
    int count(const std::string& colour, const std::string& type) {
        int n = 0;
        for (const auto& u : g.battle.tankObjects) n += tarvoss::colourName(u->colour) == colour && u->type == type;
        return n;
    }
};

// Gigantic has 8 tiles a side: 8 * 854 = 6832 for both limits, 854 - 6832 = -5978 for
// adjustedXMax, 480 - 6832 = -6352 for adjustedYMax, and 64 tiles of ground.
TEST_F(RandomMap, WorldAndGroundFollowSizeAndLand) {
    const std::map<std::string, int> tiles{{"Small", 4}, {"Average", 5}, {"Large", 6}, {"Massive", 7}, {"Gigantic", 8}};
    for (const auto& [size, n] : tiles)
        for (const char* land : {"Snow", "Dirt"}) {
            SCOPED_TRACE(size + " " + land);
            RandomMapOptions o;
            o.mapSize = size;
            o.mapType = land;
            o.mapScenery = "Barren";
            build(o);
            const float side = 854.0f * n;
            const auto& b = g.battle;
            EXPECT_EQ(b.Map, "Level07");
            EXPECT_EQ(b.worldLimits.XMax, side);
            EXPECT_EQ(b.worldLimits.YMax, side);
            EXPECT_EQ(b.adjustedXMax, 854 - side);
            EXPECT_EQ(b.adjustedYMax, 480 - side);
            ASSERT_EQ(b.Ground.size(), n * n);
            EXPECT_EQ(b.Ground[1]->file, std::string(land) == "Snow" ? "Ground02.png" : "Ground01.png");
            EXPECT_EQ(b.waterObjects.size(), 0);
            for (int id = 1; id <= b.tankObjects.size(); ++id) EXPECT_EQ(b.tankObjects[id]->id, id);
        }
}

// The scattering drops 3 deposits per colour not in play and may fall short of its target,
// never beyond it.
TEST_F(RandomMap, DepositsStayWithinTheirLimit) {
    // The limit is the number asked for less 3 for each N: Average with Average asks for 16, and
    // HCNN has two colours out, so 16 - 6 = 10. Large with Plentiful and HNCN gives 22 - 6 = 16.
    struct Case {
        const char* size;
        const char* ore;
        const char* players;
        int limit;
    };
    const Case cases[] = {
        {"Average", "Average", "HCNN", 10}, {"Gigantic", "Glorious", "HCCC", 28}, {"Small", "Scarce", "HCCC", 12},
        {"Large", "Plentiful", "HNCN", 16}, {"Massive", "Average", "HCCN", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.ore + " " + c.players);
        RandomMapOptions o;
        o.mapSize = c.size;
        o.mapOre = c.ore;
        build(o, c.players);
        const int placed = g.battle.oreObjects.size();
        EXPECT_LE(placed, c.limit);
        EXPECT_GE(placed, c.limit / 2);  // 500 tries on an empty map do not fall far short
    }
    // Scarce ore on the largest map leaves room for every deposit asked for.
    RandomMapOptions o;
    o.mapSize = "Gigantic";
    o.mapOre = "Scarce";
    build(o, "HCNN");
    EXPECT_EQ(g.battle.oreObjects.size(), 16 - 6);
}

// HCNC leaves three colours in play with two units each, hence six units: ids 1 and 2 are Red's, 3
// and 4 Blue's, 5 and 6 Green's. Yellow takes up no ids.
TEST_F(RandomMap, BasesGiveEachPlayerABaseAPumaAndMoney) {
    for (const char* credits : {"Scarce", "Average", "Plentiful", "Glorious"}) {
        SCOPED_TRACE(credits);
        RandomMapOptions o;
        o.mapMoney = credits;
        build(o, "HCNC");
        const int money = tarvoss::startingCredits(credits);
        for (const char* colour : kColours) {
            const bool plays = std::string(colour) != "Yellow";
            EXPECT_EQ(g.battle.colour(colour).money, plays ? money : 0) << colour;
            EXPECT_EQ(count(colour, "Base"), plays ? 1 : 0) << colour;
            EXPECT_EQ(count(colour, "Tank06"), plays ? 1 : 0) << colour;
        }
        const auto& units = g.battle.tankObjects;
        ASSERT_EQ(units.size(), 6);
        for (int id = 1; id <= 6; id += 2) {
            const auto& base = *units[id];
            const auto& puma = *units[id + 1];
            EXPECT_EQ(base.type, "Base");
            EXPECT_EQ(pictureOf(base.view), "BaseX_" + tarvoss::colourText(base.colour) + ".png");
            EXPECT_EQ(base.rotation(), 0);
            EXPECT_GE(base.x(), 300);
            EXPECT_LE(base.x(), 4270 - 300);
            EXPECT_EQ(puma.colour, base.colour);
            EXPECT_EQ(pictureOf(puma.view), "Tank06x_" + tarvoss::colourText(base.colour) + ".png");
            EXPECT_EQ(puma.x(), base.x());
            EXPECT_EQ(puma.y(), base.y() + 200);
            EXPECT_EQ(puma.rotation(), 90);
            EXPECT_EQ(g.battle.colour(base.colour).deployX, puma.x());
            EXPECT_EQ(g.battle.colour(base.colour).deployY, puma.y());
            // A deposit is too near only when both gaps are under 200, so the area kept clear is a
            // square: one 250 to the side at the same height passes.
            for (const auto& d : g.battle.oreObjects)
                EXPECT_FALSE(std::fabs(d.view->x - base.x()) < 200 && std::fabs(d.view->y - base.y()) < 200);
        }
        EXPECT_EQ(units[1]->colour, tarvoss::Colour::Red);  // placed in turn order
        EXPECT_EQ(units[3]->colour, tarvoss::Colour::Blue);
        EXPECT_EQ(units[5]->colour, tarvoss::Colour::Green);
    }
}

TEST_F(RandomMap, ArmiesGiveEightUnitsAndNoMoney) {
    RandomMapOptions o;
    o.mapGameType = "Armies";
    o.mapMoney = "Glorious";  // hidden with armies, and ignored
    build(o, "HCCC");
    const auto& units = g.battle.tankObjects;
    ASSERT_EQ(units.size(), 32);
    struct Slot {
        const char* type;
        float dx, dy;
        const char* order;
    };
    // Offsets are from the army's first unit. The fifth slot reaches furthest right, 400, so with
    // first.x at most 4270 - 400 it still stands within the map's width.
    const Slot army[] = {{"Tank01", 0, 0, "Escort6"},   {"Tank01", 80, 0, "Random10"}, {"Tank04", 160, 0, "None"},
                         {"Tank03", 250, 0, "None"},    {"Tank06", 400, 200, "Escort6"}, {"Tank10", 80, 200, "None"},
                         {"Tank09", 160, 200, "None"}, {"Tank13", 250, 200, "None"}};
    for (int p = 0; p < 4; ++p) {
        // The armies follow one another in blocks of eight: p = 2, Yellow, owns ids 17 to 24.
        const auto& first = *units[8 * p + 1];
        EXPECT_EQ(tarvoss::colourName(first.colour), kColours[p]);
        EXPECT_EQ(g.battle.colour(kColours[p]).money, 0);
        EXPECT_EQ(g.battle.colour(kColours[p]).deployX, first.x());
        EXPECT_EQ(g.battle.colour(kColours[p]).deployY, first.y() + 200);
        EXPECT_GE(first.x(), 400);
        EXPECT_LE(first.x(), 4270 - 400);
        for (int i = 0; i < 8; ++i) {
            const auto& u = *units[8 * p + 1 + i];
            EXPECT_EQ(tarvoss::colourName(u.colour), kColours[p]);
            EXPECT_EQ(u.type, army[i].type);
            EXPECT_EQ(u.AI, army[i].order);
            EXPECT_EQ(u.x(), first.x() + army[i].dx);
            EXPECT_EQ(u.y(), first.y() + army[i].dy);
            EXPECT_EQ(u.rotation(), 180);
            EXPECT_EQ(pictureOf(u.view), std::string(army[i].type) + "x_" + kColours[p] + ".png");
        }
    }
    for (const char* c : kColours) EXPECT_EQ(count(c, "Base"), 0);
}

// The two biases are independent: a tech of 17 or 4 sets computerNoAirUnits while 18 and 20 do
// not, and the sceneries with the air flag set computerMainlyAirUnits to 20. Deep Forest at 17
// therefore carries both.
TEST_F(RandomMap, TechAndSceneryBiasTheComputer) {
    struct Case {
        int tech;
        const char* scenery;
        int noAir, mainlyAir;
    };
    const Case cases[] = {{20, "Temperate", 0, 0}, {18, "Barren", 0, 0}, {17, "Deep Forest", 1, 20},
                          {4, "Mountains", 1, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tech);
        RandomMapOptions o;
        o.mapTech = c.tech;
        o.mapScenery = c.scenery;
        build(o);
        EXPECT_EQ(g.battle.buyMenuOptions, c.tech);
        EXPECT_EQ(g.battle.computerNoAirUnits, c.noAir);
        EXPECT_EQ(g.battle.computerMainlyAirUnits, c.mainlyAir);
        EXPECT_EQ(g.battle.computerMainlyRocketUnits, 0);
    }
}

// Rocks come before trees and keep 400 from every starting unit; the counts stay within what
// the scenery asks for.
TEST_F(RandomMap, SceneryKeepsClearOfTheForces) {
    RandomMapOptions o;
    o.mapScenery = "Mountains";
    o.mapSize = "Large";
    build(o);
    const auto asked = tarvoss::sceneryAsked(o);
    const auto& b = g.battle;
    EXPECT_LE(b.treeObjects.size(), asked.rocks + asked.trees);
    EXPECT_GE(b.treeObjects.size(), asked.rocks);  // a large map takes all of its 160 rocks
    int rocks = 0;
    bool treeSeen = false;
    for (const auto& piece : b.treeObjects) {
        // rfind with position 0 can match only at the start, which makes it a test for a prefix.
        const bool rock = pictureOf(piece.view).rfind("Rocks", 0) == 0;
        EXPECT_FALSE(rock && treeSeen) << "a rock after a tree";
        treeSeen = treeSeen || !rock;
        rocks += rock;
        for (const auto& u : b.tankObjects)
            EXPECT_FALSE(std::fabs(u->x() - piece.view->x) < 400 && std::fabs(u->y() - piece.view->y) < 400);
    }
    EXPECT_EQ(rocks, asked.rocks);
}

// Every value of every row can be started.
TEST_F(RandomMap, EveryOptionValueBuildsAMap) {
    for (const auto& row : tarvoss::randomMapRows()) {
        RandomMapOptions o;
        // The step is taken after each build, so the first round uses the default and the last
        // step wraps back to it unused.
        for (std::size_t v = 0; v < row.values.size(); ++v, tarvoss::stepOption(o, row.row)) {
            SCOPED_TRACE(std::string(row.label) + " " + tarvoss::optionText(o, row.row));
            build(o, "HNNC");
            EXPECT_EQ(g.battle.Map, "Level07");
            // HNNC has two colours in play: two armies of 8 or two pairs of base and Tank06.
            EXPECT_EQ(g.battle.tankObjects.size(), o.mapGameType == "Armies" ? 16 : 4);
        }
    }
}

}  // namespace
