#include <gtest/gtest.h>

#include "driver/CommandLine.h"

using tarvoss::parseCommandLine;

TEST(CommandLine, GoodOptionsAreTaken) {
    auto p = parseCommandLine({"--headless", "--seed", "42", "--skirmish", "10", "--players", "HCNH", "--teams",
                               "-AB-", "--fog", "0", "--difficulty", "10", "--data-dir", "/tmp/x", "--console",
                               "--screen-size", "1920x1080", "--renderer", "software"});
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
    EXPECT_EQ(p.options.renderer, "software");
}

TEST(CommandLine, BadValuesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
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
    };
    for (const auto& c : cases) {
        auto p = parseCommandLine(c.args);
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << p.error;
    }
}
