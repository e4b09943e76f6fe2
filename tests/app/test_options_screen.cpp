// The options screen: volumes stepped in tenths between 0 and 1.5, saved at once, heard at
// once; and the way back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/OptionsScreen.h"
#include "app/Screens.h"
#include "maps/CampaignScreens.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

const std::vector<std::string> kControls = {"fxMinus", "fxPlus", "musicMinus", "musicPlus", "campaignComputerToggle",
                                            "backButton"};

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int playsOf(HeadlessGame& game, const std::string& file) {
    const auto& played = game.pf().audio.played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const tv::PlayedSound& s) {
        return s.file.find(file) != std::string::npos;
    }));
}

// A game whose value files hold the given texts before start-up, with the options screen open.
class OptionsScreenTest : public ::testing::Test {
protected:
    std::filesystem::path dir = testing_support::makeTempDir("options");
    std::unique_ptr<HeadlessGame> game;

    ~OptionsScreenTest() override {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void open(const std::string& fxText = "-99", const std::string& musicText = "-99") {
        std::ofstream(dir / "fxVol.data") << fxText;
        std::ofstream(dir / "musicVol.data") << musicText;
        HeadlessGame::Setup setup;
        setup.dataDir = dir;
        game = std::make_unique<HeadlessGame>(setup);
        game->advance(2600);
        game->tap("optionsButton");
        game->advance(600);
    }
    std::string saved(const char* file) { return fileText(dir / file); }
};

struct StepCase {
    const char* name;
    const char* startText;  // in the value file before start-up
    const char* button;
    int taps;
    std::vector<std::string> savedAfterEachTap;
};

TEST_F(OptionsScreenTest, EachTapStepsOneTenthAndSavesThePlainValue) {
    const StepCase cases[] = {
        {"ten minus from 1 reach 0", "-99", "fxMinus", 10,
         {"0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1", "0"}},
        {"below 0 stays 0", "0", "fxMinus", 2, {"0", "0"}},
        {"five plus from 1 reach 1.5", "-99", "fxPlus", 5, {"1.1", "1.2", "1.3", "1.4", "1.5"}},
        {"above 1.5 stays 1.5", "1.5", "fxPlus", 2, {"1.5", "1.5"}},
        {"music down", "0.3", "musicMinus", 4, {"0.2", "0.1", "0", "0"}},
        {"music up", "1.2", "musicPlus", 4, {"1.3", "1.4", "1.5", "1.5"}},
        {"a value off the tenths comes back onto them", "0.75", "fxMinus", 1, {"0.7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fx = std::string(c.button).rfind("fx", 0) == 0;
        const char* file = fx ? "fxVol.data" : "musicVol.data";
        open(fx ? c.startText : "-99", fx ? "-99" : c.startText);
        for (int i = 0; i < c.taps; ++i) {
            game->tap(c.button);
            EXPECT_EQ(saved(file), c.savedAfterEachTap[static_cast<std::size_t>(i)]) << "after tap " << i + 1;
        }
        const double value = fx ? game->g().app.fxVol : game->g().app.musicVol;
        EXPECT_EQ(value, std::stod(c.savedAfterEachTap.back()));  // exactly, not nearly
        EXPECT_TRUE(game->hasConsoleLine(std::string(fx ? "fxVol = " : "musicVol = ") + c.savedAfterEachTap.back()));
    }
}

TEST_F(OptionsScreenTest, FromZeroFivePlusTapsGiveHalf) {
    open();
    for (int i = 0; i < 10; ++i) game->tap("fxMinus");
    for (int i = 0; i < 5; ++i) game->tap("fxPlus");
    EXPECT_EQ(saved("fxVol.data"), "0.5");
    EXPECT_EQ(game->g().app.fxVol, 0.5);
    EXPECT_EQ(saved("musicVol.data"), "-99");  // the other volume is left alone
}

TEST_F(OptionsScreenTest, EffectsReachBothEffectChannelsWithASampleAndMusicItsOwnAtOnce) {
    open();
    tv::Audio& audio = game->pf().audio;
    const int shots = playsOf(*game, "howitzer_cannon.mp3");
    game->tap("fxMinus");
    EXPECT_FLOAT_EQ(audio.volume(1), 0.9f);
    EXPECT_FLOAT_EQ(audio.volume(2), 0.9f);
    EXPECT_FLOAT_EQ(audio.volume(3), 1.0f);
    EXPECT_EQ(playsOf(*game, "howitzer_cannon.mp3"), shots + 1);
    EXPECT_EQ(audio.played().back().channel, 1);

    game->tap("musicPlus");
    game->tap("musicPlus");
    EXPECT_FLOAT_EQ(audio.volume(3), 1.2f);
    EXPECT_FLOAT_EQ(audio.volume(1), 0.9f);
    EXPECT_EQ(playsOf(*game, "howitzer_cannon.mp3"), shots + 1);  // the music has no sample
    EXPECT_EQ(playsOf(*game, "menu_war_track.mp3"), 1);            // it follows without restarting
    EXPECT_TRUE(audio.isPlaying(3));

    for (int i = 0; i < 12; ++i) game->tap("fxMinus");  // at 0 the sample still plays, silently
    EXPECT_FLOAT_EQ(audio.volume(1), 0.0f);
    EXPECT_EQ(playsOf(*game, "howitzer_cannon.mp3"), shots + 13);
}

TEST_F(OptionsScreenTest, ShowsItsControlsAndGoesBackLeavingNothing) {
    open();
    EXPECT_EQ(game->g().app.screen, "options");
    EXPECT_EQ(game->tappableNames(), kControls);
    EXPECT_EQ(game->g().app.activeListeners, 6);

    game->tap("backButton");
    EXPECT_EQ(game->g().app.screen, "mainMenu");
    EXPECT_FALSE(game->g().screens->options.gameMenuGroup);
    game->advance(50);
    EXPECT_EQ(game->tappableNames(),
              (std::vector<std::string>{"campaignButton", "skirmishButton", "optionsButton", "helpButton"}));
    EXPECT_EQ(game->g().app.activeListeners, 4);
    for (const auto& child : game->pf().display.stage().children()) EXPECT_NE(child->name, "optionsScreen");
}

TEST_F(OptionsScreenTest, TheCampaignComputerIsChosenAndKeptLikeTheVolumes) {
    open();
    EXPECT_EQ(game->g().app.campaignVeteran, 0);
    game->tap("campaignComputerToggle");
    EXPECT_EQ(game->g().app.campaignVeteran, 1);
    EXPECT_EQ(saved("campaignVeteran.data"), "1");
    // The next run starts with it; a mission's computer colours are then the Veteran's.
    open();
    EXPECT_EQ(game->g().app.campaignVeteran, 1);
    game->g().battle.levelChoice = "Campaign01";
    tarvoss::campaignStart(game->g());
    EXPECT_EQ(game->g().battle.colour("Blue").player, "Computer");
    EXPECT_EQ(game->g().battle.colour("Blue").computer, "Veteran");
}

TEST_F(OptionsScreenTest, AToggleShowsItsCaptionTakesTapsAndLeavesWithTheScreen) {
    open();
    int setting = 0;
    tarvoss::addOptionToggle(game->g(), "testToggle", 140, 340, [&] { return "Setting: " + std::to_string(setting); },
                             [&] { setting = 1 - setting; });
    auto label = [&]() -> std::string {
        for (const auto& child : game->g().screens->options.gameMenuGroup->children())
            if (child->name == "testToggleLabel") return static_cast<tv::Text&>(*child).text();
        return "";
    };
    EXPECT_EQ(label(), "Setting: 0");
    EXPECT_EQ(game->g().app.activeListeners, 7);
    game->tap("testToggle");  // a tap on its caption reaches the button beneath
    EXPECT_EQ(setting, 1);
    EXPECT_EQ(label(), "Setting: 1");
    game->tap("backButton");
    EXPECT_EQ(game->g().app.activeListeners, 4);
}

}  // namespace
