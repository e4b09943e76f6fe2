// SPDX-License-Identifier: GPL-3.0-or-later
// Campaign missions 1, 2, 3 and 7: the sides, money and settings each mission makes, its
// forces, its ready towers and its hints.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/model/BattleState.h"
#include "battle/input/Camera.h"
#include "battle/input/StatusBar.h"
#include "driver/BattleStart.h"
#include "maps/HintOverlay.h"
#include "maps/MapBuilders.h"
#include "maps/MapCatalogue.h"
#include "support/BattleQueries.h"
#include "support/HeadlessGame.h"

namespace {

using testing_support::pictureOf;

using testing_support::HeadlessGame;
using tarvoss::Game;

// Used by name rather than by index: start sets up all four, and the settings test walks the same
// list to check them.
constexpr const char* kColours[] = {"Red", "Blue", "Yellow", "Green"};

// GoogleTest makes a new fixture for each TEST_F, so tests share no game. Within one test, start
// may run several times on the same game.
class MissionsB : public ::testing::Test {
protected:
    // hg must stay declared above g: members are initialised in declaration order, and g is bound
    // to the game that hg holds.
    HeadlessGame hg{HeadlessGame::Setup{.startUp = false}};
    Game& g = hg.g();

    // What the campaign start does before the builder: its fixed settings, then the reset.
    void start(int mission) {
        // The function returns void because ASSERT_TRUE needs that. A failed ASSERT leaves start
        // alone, and the calling test carries on.
        auto& b = g.battle;
        b.FogOfWarFlag = 1;
        b.diffStatus = 1;
        for (const char* c : kColours) {
            b.colour(c).player = std::string(c) == "Red" ? "Human" : "None";
            b.colour(c).team = tarvoss::Team::None;
            // No row expects this amount, so a colour whose money is neither cleared nor set shows
            // up at once, even where 0 is expected.
            b.colour(c).money = 12345;  // what a previous battle left
        }
        // The reset has to come before the builder, otherwise it would work on the battle the
        // builder has just laid out.
        tarvoss::resetBattle(g);
        ASSERT_TRUE(tarvoss::buildMission(g, mission));
    }
    // An empty type means every type, so walls, bases and towers are included. The result keeps
    // the order of the battle's list, which the mission 1 test relies on, and its pointers are
    // borrowed from that list.
    std::vector<const tarvoss::Unit*> units(const std::string& colour, const std::string& type = "") const {
        std::vector<const tarvoss::Unit*> out;
        for (const auto& u : g.battle.tankObjects)
            if (tarvoss::colourName(u->colour) == colour && (type.empty() || u->type == type)) out.push_back(u.get());
        return out;
    }
    // The cast to int lets the result be compared with the table's int fields without mixing
    // signed and unsigned.
    int count(const std::string& colour, const std::string& type = "") const {
        return static_cast<int>(units(colour, type).size());
    }
    // Neither colour nor type is looked at: the first record at exactly this point is returned, or
    // nullptr. Tests that care who stands there check it afterwards.
    const tarvoss::Unit* unitAt(float x, float y) const {
        for (const auto& u : g.battle.tankObjects)
            if (u->x() == x && u->y() == y) return u.get();
        return nullptr;
    }
};

// Yellow and Green have no fields because these four missions leave them out: the test expects no
// money, no player and no records for them.
struct MissionCase {
    int mission;
    float xMax, yMax;
    int redMoney, blueMoney;
    std::map<std::string, std::pair<float, float>> deploy;  // colours not named: (0, 0)
    int buyMenuOptions, noAir;
    // Totals that include the three Blue counts below. In mission 3 Blue's 36 are 1 base, 17
    // walls, 5 towers and 13 mobile units.
    int redRecords, blueRecords;  // units, bases, towers and walls
    int blueBases, blueWalls, blueTowers;
    // Amounts in list order, so the comparison checks the number of deposits and their sequence as
    // well as what each holds.
    std::vector<int> ore;
    int terrain;  // rocks and trees
};

// Rows are filled by position. Blue's money in mission 7 is meant to be negative: it opens at
// -500.
const MissionCase kMissions[] = {
    {1, 3416, 3416, 0, 0, {}, 20, 0, 6, 13, 0, 0, 0, {4000}, 47},
    {2, 4270, 3416, 1000, 0, {{"Red", {3750, 1850}}}, 4, 0, 4, 24, 0, 0, 0, {3000, 3000, 3000, 3000, 4000}, 49},
    {3, 3416, 3416, 0, 500, {{"Blue", {1900, 500}}}, 4, 1, 24, 36, 1, 17, 5, {3000, 3000, 3000}, 18},
    {7, 4270, 4270, 0, -500, {{"Blue", {3300, 3270}}}, 20, 0, 12, 45, 1, 20, 7, {9000}, 163},
};

TEST_F(MissionsB, SidesMoneyAndSettings) {
    // All four missions are built on one game, one after the other, so this also proves that each
    // start clears the last. If mission 1's 47 rocks and trees stayed, mission 2 would count 96
    // instead of 49.
    for (const auto& m : kMissions) {
        SCOPED_TRACE("mission " + std::to_string(m.mission));
        start(m.mission);
        const auto& b = g.battle;
        char name[16];
        // Two digits with a leading zero: mission 7 gives "Campaign07", which with its terminator
        // takes 11 of the 16 bytes.
        std::snprintf(name, sizeof name, "Campaign%02d", m.mission);
        EXPECT_EQ(b.Map, name);
        EXPECT_EQ(b.worldLimits.XMax, m.xMax);
        EXPECT_EQ(b.worldLimits.YMax, m.yMax);
        // The view is 854 by 480, so these are the far limits for the world layer's position at
        // full scale. A 3416 square map gives -2562 and -2936.
        EXPECT_EQ(b.adjustedXMax, 854 - m.xMax);
        EXPECT_EQ(b.adjustedYMax, 480 - m.yMax);
        // The division is done in float but comes out exact, as both sides are multiples of 854:
        // mission 2 has 5 * 4 = 20 tiles.
        ASSERT_EQ(b.Ground.size(), static_cast<int>(m.xMax / 854 * (m.yMax / 854)));
        EXPECT_EQ(b.Ground[1]->file, "Ground01.png");

        EXPECT_EQ(b.colour("Red").player, "Human");
        EXPECT_EQ(b.colour("Blue").player, "Computer");
        EXPECT_EQ(b.colour("Yellow").player, "None");
        EXPECT_EQ(b.colour("Green").player, "None");
        for (const char* c : kColours) EXPECT_EQ(b.colour(c).team, tarvoss::Team::None) << c;
        EXPECT_EQ(b.colour("Red").money, m.redMoney);
        EXPECT_EQ(b.colour("Blue").money, m.blueMoney);
        EXPECT_EQ(b.colour("Yellow").money, 0);
        EXPECT_EQ(b.colour("Green").money, 0);
        for (const char* c : kColours) {
            const auto it = m.deploy.find(c);
            // A colour missing from the map is still checked, against (0, 0), so a stray deploy
            // point is noticed.
            const auto want = it == m.deploy.end() ? std::pair<float, float>{0, 0} : it->second;
            EXPECT_EQ(b.colour(c).deployX, want.first) << c;
            EXPECT_EQ(b.colour(c).deployY, want.second) << c;
        }
        EXPECT_EQ(b.buyMenuOptions, m.buyMenuOptions);
        EXPECT_EQ(b.computerNoAirUnits, m.noAir);
        EXPECT_EQ(b.computerMainlyAirUnits, 0);
        EXPECT_EQ(b.computerMainlyRocketUnits, 0);
        EXPECT_EQ(b.diffStatus, 1);

        EXPECT_EQ(count("Red"), m.redRecords);
        EXPECT_EQ(count("Blue"), m.blueRecords);
        EXPECT_EQ(count("Yellow") + count("Green"), 0);
        EXPECT_EQ(count("Red", "Base"), m.mission == 2 ? 1 : 0);
        EXPECT_EQ(count("Blue", "Base"), m.blueBases);
        EXPECT_EQ(count("Blue", "Wall"), m.blueWalls);
        // A tower is any of these three types; there is no common type to count by.
        EXPECT_EQ(count("Blue", "Tank11") + count("Blue", "Tank15") + count("Blue", "Tank19"), m.blueTowers);
        for (int id = 1; id <= b.tankObjects.size(); ++id) EXPECT_EQ(b.tankObjects[id]->id, id);

        std::vector<int> ore;
        for (const auto& d : b.oreObjects) ore.push_back(d.ore);
        EXPECT_EQ(ore, m.ore);
        EXPECT_EQ(b.treeObjects.size(), m.terrain);
    }
}

// A ready tower: the deployed type and picture, no moves, its shots per turn, a static body.
TEST_F(MissionsB, TowersStandReadyToFire) {
    using Tower = std::tuple<int, std::string, float, float, float>;  // mission, type, x, y, turn
    // Rows of one mission stay together so that it is built once. The five of mission 3 and seven
    // of mission 7 are all the towers the table above gives Blue, so a new tower needs both places
    // changed.
    const Tower towers[] = {
        {3, "Tank11", 2100, 1000, 180}, {3, "Tank11", 1850, 1350, 180}, {3, "Tank11", 2350, 1350, 180},
        {3, "Tank15", 1100, 1100, 180}, {3, "Tank15", 1500, 1100, 180}, {7, "Tank15", 3200, 3650, 315},
        {7, "Tank19", 1000, 2800, 0},   {7, "Tank19", 1100, 2700, 0},   {7, "Tank19", 2300, 1800, 0},
        {7, "Tank19", 2400, 1700, 0},   {7, "Tank19", 3400, 900, 0},    {7, "Tank19", 3500, 800, 0},
    };
    // First the shots per turn, then the lives. The lookups use at(), which throws for a type not
    // listed here instead of quietly giving zeros.
    const std::map<std::string, std::pair<int, int>> shotsAndLives{{"Tank11", {3, 10}}, {"Tank15", {1, 8}}, {"Tank19", {2, 8}}};
    int built = 0;
    for (const auto& [mission, type, x, y, turn] : towers) {
        // The assignment inside the call remembers which mission stands, so the next row rebuilds
        // when its mission differs.
        if (mission != built) start(built = mission);
        SCOPED_TRACE(type + " at " + std::to_string(x) + ", " + std::to_string(y));
        const auto* t = unitAt(x, y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->colour, tarvoss::Colour::Blue);
        EXPECT_EQ(t->type, type);
        EXPECT_EQ(pictureOf(t->view), type + "x_Blue.png");
        EXPECT_EQ(t->rotation(), turn);
        EXPECT_EQ(t->moves, 0);
        EXPECT_EQ(t->reset, 0);
        EXPECT_EQ(t->shots, shotsAndLives.at(type).first);
        EXPECT_EQ(t->shotsreset, shotsAndLives.at(type).first);
        EXPECT_EQ(t->lives, shotsAndLives.at(type).second);
        ASSERT_NE(t->view->body(), nullptr);
        EXPECT_EQ(t->view->body()->kindOf(), tv::BodyKind::Static);
    }
}

TEST_F(MissionsB, MissionOneForcesAndHints) {
    start(1);
    const std::vector<std::tuple<std::string, float, float, std::string>> red{
        {"Tank01", 300, 200, "Escort6"}, {"Tank01", 380, 200, "None"}, {"Tank01", 460, 200, "None"},
        {"Tank02", 550, 200, "None"},    {"Tank06", 300, 400, "None"}, {"Tank10", 380, 400, "None"}};
    const auto reds = units("Red");
    // The loop below indexes both lists by the same i, so their lengths must agree before it
    // starts.
    ASSERT_EQ(reds.size(), red.size());
    for (std::size_t i = 0; i < red.size(); ++i) {
        const auto& [type, x, y, order] = red[i];
        EXPECT_EQ(reds[i]->type, type);
        EXPECT_EQ(reds[i]->x(), x);
        EXPECT_EQ(reds[i]->y(), y);
        EXPECT_EQ(reds[i]->rotation(), 180);
        EXPECT_EQ(reds[i]->AI, order);
    }
    std::map<std::string, int> orders;
    // Tallying by order and comparing whole maps also fails on an order that is not listed. The
    // counts 7 + 1 + 1 + 4 make up all 13 of Blue's records.
    for (const auto* u : units("Blue")) {
        ++orders[u->AI.str()];
        EXPECT_EQ(u->rotation(), 0);
    }
    EXPECT_EQ(orders, (std::map<std::string, int>{{"Stationary20", 7}, {"Random6", 1}, {"Random8", 1}, {"Random20", 4}}));
    // The odd unit is a Behemoth in picture and values alike.
    const auto* odd = unitAt(3200, 3100);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->type, "Tank13");
    EXPECT_EQ(pictureOf(odd->view), "Tank13x_Blue.png");
    EXPECT_EQ(odd->AI, "Stationary20");

    const auto help = tarvoss::hintOverlay(g);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->numChildren(), 10u);  // five arrows, five texts
    // Going 100 ms past the fade time leaves room for the hints to be removed; hintOverlay is then
    // asked afresh and must give null.
    hg.advance(tarvoss::kHintFadeMs + 100);
    EXPECT_EQ(tarvoss::hintOverlay(g), nullptr);
}

// The hints come on every play, whatever has been unlocked.
TEST_F(MissionsB, MissionTwoHintsOnTheScreenAndOnTheWorld) {
    // Set before start, so that the builder already sees every mission up to 8 as unlocked when it
    // decides on the hints.
    g.app.MaxUnlocked = 8;
    start(2);
    const auto help = tarvoss::hintOverlay(g);
    ASSERT_NE(help, nullptr);
    // Two pieces sit on the overlay; the other arrow and caption are children of GameObjects and
    // move with the world.
    EXPECT_EQ(help->numChildren(), 2u);
    // Searches anew on each call, so the same helper finds the arrow now and shows after the fade
    // that it has gone.
    auto worldArrow = [&]() -> tv::DisplayObject* {
        for (const auto& child : g.battle.GameObjects->children())
            if (pictureOf(child) == "Arrow.png") return child.get();
        return nullptr;
    };
    const tv::Text* label = nullptr;
    for (const auto& child : g.battle.GameObjects->children())
        if (auto* t = dynamic_cast<tv::Text*>(child.get())) label = t;
    ASSERT_NE(worldArrow(), nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(worldArrow()->x, 3650);
    EXPECT_EQ(worldArrow()->y, 1750);
    EXPECT_EQ(worldArrow()->rotation, 270);
    EXPECT_FLOAT_EQ(worldArrow()->xScale, 0.8f);
    EXPECT_EQ(label->text(), "  Place harvester\n    on blue ore");
    // x and y are the caption's centre. Taking off half its size gives the top left corner, which
    // stays (3520, 1620) however wide the font makes the text.
    EXPECT_FLOAT_EQ(label->x - label->width() / 2, 3520);
    EXPECT_FLOAT_EQ(label->y - label->height() / 2, 1620);
    hg.advance(tarvoss::kHintFadeMs + 100);
    EXPECT_EQ(worldArrow(), nullptr);
    EXPECT_EQ(tarvoss::hintOverlay(g), nullptr);
}

// The hints, the one that rides on the world layer too, are read in full wherever the player
// takes the camera; the world one is back at its own place once that is in view again.
TEST(MissionHints, StayWhollyOnTheBattlefieldAtEveryZoomAndCameraPosition) {
    // This test goes through startBattle with a request, not through the fixture's start, since it
    // needs the zoom button, status bar and camera of a running battle.
    HeadlessGame hg;
    Game& g = hg.g();
    tarvoss::BattleRequest request;
    request.mission = 2;
    std::string error;
    ASSERT_TRUE(tarvoss::startBattle(g, request, &error)) << error;
    auto& b = g.battle;
    std::vector<tv::Text*> captions;
    for (const auto& child : tarvoss::hintOverlay(g)->children())
        if (auto* t = dynamic_cast<tv::Text*>(child.get())) captions.push_back(t);
    tv::Text* harvester = nullptr;
    // The world caption is not on the overlay, so it is looked up separately and added to the
    // list, to be held to the same limits.
    for (const auto& child : b.GameObjects->children())
        if (auto* t = dynamic_cast<tv::Text*>(child.get())) harvester = t;
    ASSERT_NE(harvester, nullptr);
    captions.push_back(harvester);

    const float barRight = tarvoss::statusBarRight(g);  // the battlefield is seen right of the bar
    auto expectInside = [&](const std::string& where) {
        for (const tv::Text* t : captions) {
            // Bounds are taken on the screen, after zoom and camera, so captions on the overlay
            // and on the world can be measured against the same 854 by 480 view.
            const tv::Rect r = t->drawnScreenBounds();
            EXPECT_GE(r.x, barRight) << t->text() << " " << where;
            EXPECT_GE(r.y, 0) << t->text() << " " << where;
            EXPECT_LE(r.x + r.w, 854) << t->text() << " " << where;
            EXPECT_LE(r.y + r.h, 480) << t->text() << " " << where;
        }
    };
    expectInside("as the battle opens");
    for (int zoomStep = 0; zoomStep < 3; ++zoomStep) {
        hg.tap("zoomButton");
        const std::string zoom = "at zoom " + std::to_string(b.ScaleX);
        expectInside(zoom);
        const float s = b.ScaleX;
        // Each axis is tried at its start, its middle and far past its end, where moveWorldLayer
        // has to stop the camera. At scale 0.75 the middle is -(3202.5 - 854) / 2 = -1174.25
        // across and -(2562 - 480) / 2 = -1041 down.
        const float xs[] = {0, -(s * b.worldLimits.XMax - 854) / 2, -1e6f};
        const float ys[] = {0, -(s * b.worldLimits.YMax - 480) / 2, -1e6f};
        for (float x : xs)
            for (float y : ys) {
                tarvoss::moveWorldLayer(g, x, y);
                expectInside(zoom + " camera " + std::to_string(b.cameraX) + ", " + std::to_string(b.cameraY));
            }
    }
    // The three taps must have ended at 0.75, and two more must lead back to 1.0, because the
    // camera position below is worked out for full scale.
    ASSERT_EQ(b.ScaleX, 0.75f);
    hg.tap("zoomButton");
    hg.tap("zoomButton");
    ASSERT_EQ(b.ScaleX, 1.0f);
    // Moves the layer to (-3190, -1610), which puts the truck at (460, 240) on the screen. The
    // caption's own corner then falls at (330, 10), just inside the view, so it needs no shifting.
    tarvoss::moveWorldLayer(g, -(3650 - 460), -(1850 - 240));  // the truck just right of the middle
    EXPECT_FLOAT_EQ(harvester->x - harvester->width() / 2, 3520);
    EXPECT_FLOAT_EQ(harvester->y - harvester->height() / 2, 1620);
}

TEST_F(MissionsB, MissionTwoRedBuildsFromATruckAndABase) {
    start(2);
    const auto* truck = unitAt(3650, 1850);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->type, "Tank20");
    EXPECT_EQ(truck->rotation(), 90);
    ASSERT_NE(unitAt(4000, 2000), nullptr);
    EXPECT_EQ(unitAt(4000, 2000)->type, "Base");
    EXPECT_EQ(count("Red", "Tank01"), 2);
    std::map<std::string, int> blue;
    // Type and order are joined into one key, so a right type with a wrong order fails too. The
    // counts add up to Blue's 24 records.
    for (const auto* u : units("Blue")) ++blue[u->type.str() + " " + u->AI.str()];
    EXPECT_EQ(blue, (std::map<std::string, int>{{"Tank01 Random4", 1}, {"Tank01 Random6", 1},
                                                {"Tank01 Stationary6", 6}, {"Tank02 Stationary6", 3},
                                                {"Tank04 Stationary9", 1}, {"Tank01 Stationary24", 8},
                                                {"Tank03 Stationary15", 4}}));
    // The two extra rocks stand east of the valley.
    const auto& extra = g.battle.treeObjects[49].view;
    // Mission 2 has 49 rocks and trees, so index 49 is the last one; the extra rocks must
    // therefore be laid after the rest.
    EXPECT_EQ(extra->x, 3900);
    EXPECT_EQ(extra->rotation, 100);
}

TEST_F(MissionsB, MissionThreeFortAndMarsh) {
    start(3);
    const auto& b = g.battle;
    // The marsh is checked by a range, here for its size and below for its place: every piece must
    // lie between x 120 and x 780.
    EXPECT_GE(b.waterObjects.size(), 120);
    EXPECT_LE(b.waterObjects.size(), 150);
    for (const auto& w : b.waterObjects) {
        EXPECT_LE(w.view->x, 750 + 30);  // the west edge
        EXPECT_GE(w.view->x, 150 - 30);
    }
    // A set makes the order in which the walls were laid irrelevant; walls at any other turn are
    // left out.
    std::set<std::pair<float, float>> gateWalls;
    for (const auto* wall : units("Blue", "Wall"))
        if (wall->rotation() == 90) gateWalls.insert({wall->x(), wall->y()});
    EXPECT_EQ(gateWalls, (std::set<std::pair<float, float>>{{1850, 1200}, {2350, 1200}}));
    // Three columns by four rows give 12 units. Naming std::pair in the first entry is enough for
    // the loop to deduce the type of the others.
    for (float x : {2000.0f, 2100.0f, 2200.0f})
        for (auto [y, type] : {std::pair{1200.0f, "Tank03"}, {1400.0f, "Tank09"}, {300.0f, "Tank04"}, {100.0f, "Tank02"}}) {
            const auto* u = unitAt(x, y);
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(u->type, type);
            EXPECT_EQ(u->AI, "Stationary30");
            EXPECT_EQ(u->rotation(), 180);
        }
    ASSERT_NE(unitAt(1400, 700), nullptr);
    EXPECT_EQ(unitAt(1400, 700)->AI, "Random30");
    EXPECT_EQ(count("Red", "Tank01"), 16);
    EXPECT_EQ(count("Red", "Tank06"), 4);
    EXPECT_EQ(count("Red", "Tank03"), 2);
    // The turn depends on the row: units at y 3150 are at 90, all other Red ones at 0.
    for (const auto* u : units("Red")) EXPECT_EQ(u->rotation(), u->y() == 3150 ? 90 : 0);
}

TEST_F(MissionsB, MissionSevenCornerAndRaiders) {
    start(7);
    EXPECT_EQ(count("Red", "Tank05"), 10);
    EXPECT_EQ(count("Red", "Tank17"), 2);
    for (const auto* u : units("Red", "Tank05")) EXPECT_EQ(u->rotation(), 90);
    ASSERT_NE(unitAt(3300, 3300), nullptr);
    // Red's 12 records are the ten Tank05 and two Tank17 above, so this Tank20 and the base belong
    // to Blue.
    EXPECT_EQ(unitAt(3300, 3300)->type, "Tank20");
    EXPECT_EQ(unitAt(3300, 3100)->type, "Base");
    int northWall = 0, westWall = 0;
    for (const auto* w : units("Blue", "Wall")) {
        // A true comparison adds 1. The 16 and 4 make up all 20 Blue walls, so none stands outside
        // these two lines.
        northWall += w->y() == 2650 && w->rotation() == 0;
        westWall += w->x() == 2550 && w->rotation() == 90;
    }
    EXPECT_EQ(northWall, 16);
    EXPECT_EQ(westWall, 4);
    std::map<std::string, int> orders;
    for (const auto* u : units("Blue")) ++orders[u->AI.str()];
    // Reading an order that no unit has gives 0, so a missing group fails as a plain count. Orders
    // besides these two are not checked.
    EXPECT_EQ(orders["Stationary20"], 10);
    EXPECT_EQ(orders["Random30"], 6);
    EXPECT_EQ(unitAt(3400, 600)->rotation(), 270);
    EXPECT_EQ(unitAt(2000, 1800)->rotation(), 0);
    EXPECT_EQ(g.battle.oreObjects.size(), 1);
}

}  // namespace
