// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "driver/BattleStart.h"
#include "driver/CommandLine.h"
#include "support/HeadlessGame.h"

using tarvoss::parseCommandLine;

// Checks how command-line words become options, which ones are refused, and that the chosen
// alliances reach the battle. parseCommandLine hands back the options together with an error text,
// and an empty error means the line was accepted. The tests therefore look at the error before
// they use the options. Refusals are tested by searching the error for the words a player needs to
// see, and the last test passes the parsed battle request on to startBattle.
TEST(CommandLine, GoodOptionsAreTaken) {
    auto p = parseCommandLine({"--headless", "--seed", "42", "--skirmish", "10", "--players", "HCNH", "--teams",
                               "-AB-", "--fog", "0", "--difficulty", "10", "--data-dir", "/tmp/x", "--console",
                               "--screen-size", "1920x1080"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(*p.options.seed, 42u);
    EXPECT_EQ(*p.options.battle.skirmish, 10);
    EXPECT_EQ(p.options.battle.players, "HCNH");
    EXPECT_EQ(p.options.battle.teams, "-AB-");
    EXPECT_EQ(p.options.battle.fog, 0);
    EXPECT_EQ(p.options.battle.difficulty, 10);
    EXPECT_EQ(p.options.dataDir, "/tmp/x");
    EXPECT_EQ(p.options.screenW, 1920);
    EXPECT_EQ(p.options.screenH, 1080);
    EXPECT_EQ(parseCommandLine({"--renderer", "software"}).options.renderer, "software");
    EXPECT_EQ(parseCommandLine({"--frame-times", "/tmp/f"}).options.frameTimes, "/tmp/f");
}

TEST(CommandLine, BadValuesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Many values sit just outside a limit: mission 9 of eight, difficulty 11 where 10 is taken,
    // five players where there are four colours. Others are sound by themselves and fail through
    // their company, such as --renderer beside --headless, or "NNNN", which leaves nobody to play.
    const Case cases[] = {
        {{"--skirmish", "13"}, "--skirmish"},  {{"--skirmish", "0"}, "--skirmish"},
        {{"--mission", "9"}, "--mission"},     {{"--players", "HHX"}, "--players"},
        {{"--players", "HHHHH"}, "--players"}, {{"--teams", "-AC-"}, "--teams"},
        {{"--fog", "2"}, "--fog"},             {{"--difficulty", "11"}, "--difficulty"},
        {{"--seed", "x"}, "--seed"},           {{"--bogus"}, "--bogus"},
        {{"--script"}, "--script"},            {{"--skirmish", "1", "--mission", "1"}, "--mission"},
        {{"--simulate"}, "--simulate"},        {{"--skirmish", "1", "--players", "NNNN"}, "--players"},
        {{"--screen-size", "1920"}, "--screen-size"},      {{"--screen-size", "1920x"}, "--screen-size"},
        {{"--screen-size", "0x480"}, "--screen-size"},     {{"--screen-size", "99999x480"}, "--screen-size"},
        {{"--screen-size", "854x480x3"}, "--screen-size"}, {{"--screen-size", "-854x480"}, "--screen-size"},
        {{"--renderer", "opengl"}, "--renderer"},          {{"--renderer"}, "--renderer"},
        {{"--headless", "--renderer", "software"}, "--renderer"},
        {{"--frame-times"}, "--frame-times"},
        {{"--headless", "--frame-times", "/tmp/f"}, "--frame-times"},
        {{"--simulate", "--skirmish", "1", "--frame-times", "/tmp/f"}, "--frame-times"},
    };
    for (const auto& c : cases) {
        auto p = parseCommandLine(c.args);
        // An accepted line fails here too, since an empty error does not contain the option's
        // name.
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << p.error;
    }
}

// Options that could have no effect where they are given are refused, saying why.
TEST(CommandLine, OptionsWithoutEffectAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // The letters of --teams stand for Red, Blue, Yellow and Green. On map 2 the second and third
    // must be A, so "----" is refused. On map 9 "ABBA" is refused while "ABBB" below is taken, so
    // there it is Green's letter that decides.
    const Case cases[] = {
        {{"--players", "HHNN"}, "--players has no effect without --skirmish"},
        {{"--mission", "2", "--players", "HHNN"}, "--players has no effect without --skirmish"},
        {{"--mission", "2", "--players", "VHNN"}, "--players has no effect without --skirmish"},  // only V and N
        {{"--teams", "AB--"}, "--teams has no effect without --skirmish"},
        {{"--fog", "0"}, "--fog has no effect without --skirmish"},
        {{"--mission", "1", "--difficulty", "4"}, "--difficulty has no effect without --skirmish"},
        {{"--skirmish", "1", "--json"}, "--json has no effect without --simulate"},
        {{"--skirmish", "1", "--max-rounds", "5"}, "--max-rounds has no effect without --simulate"},
        {{"--skirmish", "2", "--teams", "----"}, "map 2 (Pigs in the Middle) fixes Blue's alliance at A and Yellow's alliance at A"},
        {{"--skirmish", "9", "--teams", "ABBA"}, "map 9 (Red Under Siege) fixes"},
    };
    for (const auto& c : cases) {
        auto p = parseCommandLine(c.args);
        // Prints the second word as well, so a case in this table needs at least two.
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << c.args[0] << " " << c.args[1] << ": " << p.error;
    }
    // The counterparts of the refusals above: the same options where they do have an effect.
    const std::vector<std::string> taken[] = {
        {"--skirmish", "2", "--teams", "BAAB"},  // Red and Green are free on map 2
        {"--skirmish", "9", "--teams", "ABBB"},
        {"--skirmish", "10", "--teams", "AABB"},  // map 10 only clears the alliances, as on the screen
        {"--simulate", "--mission", "3", "--json", "--max-rounds", "9"},
        {"--mission", "3", "--players", "VNNN"},  // the Veteran plays Red
        {"--skirmish", "1", "--players", "HVNN"},
    };
    // The message reads the fourth word, so a row added to this list must have at least four.
    for (const auto& args : taken) EXPECT_EQ(parseCommandLine(args).error, "") << args[1] << " " << args[3];
}

// A map that only clears the alliances when chosen lets the player set them again, so the
// alliances asked for are the ones played; a map that fixes them keeps its own.
TEST(CommandLine, TeamsAreThoseAskedForWhereTheMapLetsThemBeChosen) {
    // Map 2 keeps Blue and Yellow at A, so its case asks for exactly that and varies Red. Maps 10
    // and 3 are given alliances of the player's own choosing.
    const std::pair<int, std::string> cases[] = {{10, "AABB"}, {3, "BAAB"}, {2, "BAAA"}};
    for (const auto& [map, teams] : cases) {
        // A new game for each map, so that no alliance from the battle before can make a check
        // pass.
        testing_support::HeadlessGame game;
        // Four human players, so that all four colours are in the battle and have an alliance to
        // compare.
        auto p = parseCommandLine({"--skirmish", std::to_string(map), "--players", "HHHH", "--teams", teams});
        ASSERT_EQ(p.error, "");
        std::string error;
        ASSERT_TRUE(tarvoss::startBattle(game.g(), p.options.battle, &error)) << error;
        // Letter i of the request belongs to kColours[i]: with "BAAA" Red must be B and the other
        // three A. The single letter is made into a string to match what teamName returns.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(tarvoss::teamName(game.g().battle.colour(tarvoss::BattleState::kColours[i]).team), std::string(1, teams[i]))
                << "map " << map << " colour " << i;
    }
}
