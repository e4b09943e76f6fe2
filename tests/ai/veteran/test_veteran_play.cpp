// SPDX-License-Identifier: GPL-3.0-or-later
// The Veteran in play: it sees only what the fog shows its side (a hidden unit moved elsewhere
// changes none of its choices, a decoy passes for what it looks like), the same seed gives the
// same battle, and in a handful of battles against the rules' computer it wins more than it
// loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actions/BattleFixture.h"
#include "ai/veteran/VeteranView.h"
#include "screens/MainMenu.h"
#include "battle/model/Catalogue.h"
#include "battle/model/World.h"
#include "battle/model/BattleState.h"
#include "battle/turns/BattleOpening.h"
#include "battle/rules/FogOfWar.h"
#include "driver/StateDump.h"
#include "maps/MapCatalogue.h"
#include "support/HeadlessGame.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;

// Red played by the Veteran against the rules' computer as Blue, fog on.
void openVeteranBattle(tarvoss::Game& g, int map) {
    tarvoss::closeMainMenu(g);
    const tarvoss::SkirmishMapInfo& info = tarvoss::skirmishMapInfo(map);
    const char* players[] = {"Computer", "Computer", "None", "None"};
    for (int i = 0; i < 4; ++i) {
        tarvoss::ColourState& c = g.battle.colour(tarvoss::BattleState::kColours[static_cast<std::size_t>(i)]);
        c.player = players[i];
        c.computer = i == 0 ? "Veteran" : "Standard";
        c.team = tarvoss::teamLettered(info.alliances[i]).value_or(tarvoss::Team::None);  // '.' is none
    }
    g.battle.FogOfWarFlag = 1;
    g.battle.diffStatus = 1;
    g.battle.mapSelected = map;
    tarvoss::addGameScreen(g);
}

// Plays Red's first turn to its end and returns the Veteran's console lines of it.
std::vector<std::string> firstTurnChoices(testing_support::HeadlessGame& game) {
    tarvoss::Game& g = game.g();
    for (int frame = 0; frame < 60 * 60 * 20 && g.battle.WhoseTurn == tarvoss::Colour::Red; ++frame) game.pf().stepFrame();
    std::vector<std::string> choices;
    for (const std::string& line : game.pf().console.lines())
        if (line.rfind("Veteran ", 0) == 0 || line.rfind("purchased ", 0) == 0) choices.push_back(line);
    return choices;
}

// A ghost of Blue's out of Red's sight, at least 700 pixels from every unit of Red's so that it
// stays hidden through the turn, yet near enough to draw a Veteran that could see it. `which`
// picks one of the hiding places that work, the same in every run of the same battle.
tarvoss::Unit* hideGhostFromRed(tarvoss::Game& g, int which) {
    const tarvoss::Unit* first = nullptr;
    for (const tarvoss::UnitPtr& u : g.battle.tankObjects)
        if (u && u->colour == tarvoss::Colour::Red && u->type != "Base" && u->type != "Wall" && !first) first = u.get();
    if (!first) return nullptr;
    auto farFromRed = [&g](tv::Vec2 p) {
        for (const tarvoss::UnitPtr& u : g.battle.tankObjects)
            if (u && u->colour == tarvoss::Colour::Red && std::hypot(u->x() - p.x, u->y() - p.y) < 700) return false;
        const tarvoss::WorldLimits& w = g.battle.worldLimits;
        return p.x > 100 && p.y > 100 && p.x < w.XMax - 100 && p.y < w.YMax - 100;
    };
    tarvoss::Unit& ghost = tarvoss::placeUnit(g, "Tank05", "Blue", -500, -500);
    for (int k = 0; k < 64; ++k) {
        const float a = static_cast<float>(k) * 6.2831853f / 32;
        const float r = k < 32 ? 800 : 1000;
        const tv::Vec2 p{first->x() + r * std::cos(a), first->y() + r * std::sin(a)};
        if (!farFromRed(p)) continue;
        ghost.x() = p.x;
        ghost.y() = p.y;
        tarvoss::fogOfWar(g);
        if (ghost.alpha() == 0 && which-- == 0) return &ghost;
    }
    return nullptr;
}

}  // namespace

TEST(VeteranFairPlay, AHiddenUnitMovedElsewhereChangesNoChoice) {
    constexpr int kMap = 2;
    std::vector<std::string> choices[2];
    for (int run = 0; run < 2; ++run) {
        testing_support::HeadlessGame game;
        openVeteranBattle(game.g(), kMap);
        tarvoss::Unit* ghost = hideGhostFromRed(game.g(), run * 5);
        ASSERT_NE(ghost, nullptr);
        ASSERT_EQ(ghost->alpha(), 0.0f) << "the ghost must be out of Red's sight";
        choices[run] = firstTurnChoices(game);
    }
    ASSERT_FALSE(choices[0].empty());
    EXPECT_EQ(choices[0], choices[1]);
}

// What each enemy in sight passes for: a decoy for the tank whose picture it wears (its hit
// points, price and gun, though it has none), a tower still on its wheels for one that cannot
// fire yet; a unit out of sight is not there at all.
TEST(VeteranFairPlay, EnemiesAreKnownOnlyAsTheyLook) {
    testing_support::HeadlessGame game;
    tarvoss::Game& g = game.g();
    tarvoss::closeMainMenu(g);
    g.battle.colour("Red").player = "Computer";
    g.battle.colour("Blue").player = "Human";
    tarvoss::resetBattle(g);
    tarvoss::newWorld(g, "FairPlay", 3000, 3000, "Ground01.png");
    g.battle.FogOfWarFlag = 1;
    tarvoss::placeUnit(g, "Tank01", "Red", 500, 500);
    tarvoss::placeUnit(g, "Tank03", "Blue", 2500, 2500);  // a mammoth far out of sight
    struct Case {
        const char* type;
        float x, y;
        const char* looksLike;
        int livesGuess, value;
        bool shootsBack;
        bool setUp = false;  // a tower deployed where it stands
    };
    const Case cases[] = {
        {"Tank07", 700, 500, "Tank01", 2, 300, true},  // a decoy rhino: a rhino's lives, price and gun
        {"Tank01", 300, 500, "Tank01", 2, 300, true},  // a real one looks the same
        {"Tank11", 500, 700, "Tank11", 0, 0, false},       // a tower bought, not yet set up
        {"Tank11", 500, 300, "Tank11", 0, 0, true, true},  // one set up
    };
    std::vector<const tarvoss::Unit*> placed;
    for (const Case& c : cases) {
        tarvoss::Unit& u = tarvoss::placeUnit(g, c.type, "Blue", c.x, c.y);
        placed.push_back(c.setUp ? &tarvoss::deployTower(g, u) : &u);
    }
    g.battle.WhoseTurn = tarvoss::Colour::Red;
    const tarvoss::BattleView view = tarvoss::viewOf(g);
    ASSERT_EQ(view.enemies.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto seen = std::find_if(view.enemies.begin(), view.enemies.end(),
                                       [&](const tarvoss::SeenEnemy& e) { return e.unit == placed[i]; });
        ASSERT_NE(seen, view.enemies.end()) << c.type;
        EXPECT_EQ(seen->looksLike, c.looksLike) << c.type;
        if (c.value > 0) {
            EXPECT_EQ(seen->livesGuess, c.livesGuess) << c.type;
            EXPECT_EQ(seen->value, c.value) << c.type;
        }
        EXPECT_EQ(seen->shootsBack, c.shootsBack) << c.type;
    }
}

TEST(VeteranPlay, TheDumpNamesEachColoursComputer) {
    testing_support::HeadlessGame game;
    openVeteranBattle(game.g(), 1);
    const std::string dump = tarvoss::dumpState(game.g());
    EXPECT_NE(dump.find("\"Red\":{\"player\":\"Computer\""), std::string::npos);
    const auto red = dump.find("\"Red\":{"), blue = dump.find("\"Blue\":{"), yellow = dump.find("\"Yellow\":{");
    ASSERT_TRUE(red != std::string::npos && blue != std::string::npos && yellow != std::string::npos);
    EXPECT_NE(dump.substr(red, blue - red).find("\"computer\":\"Veteran\""), std::string::npos);
    EXPECT_NE(dump.substr(blue, yellow - blue).find("\"computer\":\"Standard\""), std::string::npos);
}

TEST(VeteranPlay, TheSameSeedGivesTheSameBattle) {
    auto play = [] {
        testing_support::HeadlessGame game;
        openVeteranBattle(game.g(), 1);
        game.advance(4 * 60 * 1000.0);
        return tarvoss::stateHash(game.g());
    };
    EXPECT_EQ(play(), play());
}

// A handful of whole battles, each in its own process as the tournament plays them.
TEST(VeteranPlay, WinsMoreBattlesThanItLosesAgainstTheRulesComputer) {
    struct Battle {
        int map;
        const char* players;
        int seed;
    };
    const Battle battles[] = {{1, "VCNN", 1}, {1, "CVNN", 2}, {5, "VCNN", 3}, {5, "CVNN", 1}, {8, "VCNN", 2}, {2, "CVNN", 3}};
    int wins = 0, losses = 0;
    for (const Battle& b : battles) {
        const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(TARVOSS_BINARY) +
                                " --headless --simulate --json --max-rounds 200 --skirmish " + std::to_string(b.map) +
                                " --players " + b.players + " --seed " + std::to_string(b.seed);
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
        ASSERT_TRUE(pipe);
        std::string out;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe.get())) out += buf;
        const std::string veteran = b.players[0] == 'V' ? "Red" : "Blue";
        const std::string other = b.players[0] == 'V' ? "Blue" : "Red";
        if (out.find("\"winner\":\"" + veteran + "\"") != std::string::npos) ++wins;
        else if (out.find("\"winner\":\"" + other + "\"") != std::string::npos) ++losses;
    }
    EXPECT_GT(wins, losses) << wins << " won, " << losses << " lost";
}
