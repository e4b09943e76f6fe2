// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen: volumes stepped in tenths between 0 and 1.5, saved at once, heard at
// once; and the way back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "screens/OptionsScreen.h"
#include "screens/Screens.h"
#include "driver/StateDump.h"
#include "screens/CampaignScreens.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace {

// Taps through the options screen of a headless game and compares the value files in the data
// directory, the app state, the sound or window, and the texts on display. The fixture keeps one
// directory for the whole test, while open() rewrites the two volume files in it, boots a game
// over it and walks from the main menu to the options. A second open() therefore acts as the next
// run of the program: other files saved by the first run are still there. Tests that need another
// value file at start-up must write it before calling open().
const std::vector<std::string> kControls = {"fxMinus",          "fxPlus",     "musicMinus",
                                            "musicPlus",        "fullscreenToggle", "computerTurnsToggle",
                                            "campaignComputerToggle", "backButton", "languageToggle"};

// A file that cannot be opened reads as an empty text, so a value that was never saved shows up as
// a failed comparison and not as an exception.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Matches by substring, so callers give the bare file name without its directory. The count covers
// all that the game has logged so far; to check a single tap, take it before and after.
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

    // The game must be gone before its directory is. The error_code form of remove_all is needed
    // because an exception leaving a destructor would end the whole test program.
    ~OptionsScreenTest() override {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // language: as --lang would set it; nothing lets the saved choice speak.
    void open(const std::string& fxText = "-99", const std::string& musicText = "-99",
              std::optional<tv::Language> language = tv::Language::English) {
        // Each temporary stream closes at the end of its statement, so the text is on disk before
        // the game is built. Starting from "-99" the volume is 1: the first minus tap saves "0.9".
        // Until that tap the file keeps "-99".
        std::ofstream(dir / "fxVol.data") << fxText;
        std::ofstream(dir / "musicVol.data") << musicText;
        HeadlessGame::Setup setup;
        setup.dataDir = dir;
        setup.language = language;
        // On a second open() the new game is built before the assignment destroys the old one.
        // References and pointers taken from the old game, such as its audio or a bar, must not be
        // used after this.
        game = std::make_unique<HeadlessGame>(setup);
        // Both waits are in milliseconds of game time: one lets the main menu come up before the
        // tap, the other the options screen after it.
        game->advance(2600);
        game->tap("optionsButton");
        game->advance(600);
    }
    std::string saved(const char* file) { return fileText(dir / file); }
    // Looks at the direct children of the options group only, and the cast relies on the name
    // belonging to a text. The screen must be open: the group is empty once the player has gone
    // back. An unknown name gives an empty text, which fails the comparison.
    std::string textOf(const std::string& name) {
        for (const auto& child : game->g().screens->options.gameMenuGroup->children())
            if (child->name == name) return static_cast<tv::Text&>(*child).text();
        return "";
    }
};

struct StepCase {
    const char* name;
    const char* startText;  // in the value file before start-up
    const char* button;
    int taps;
    // Needs at least as many entries as there are taps, since the loop indexes it by tap.
    std::vector<std::string> savedAfterEachTap;
};

TEST_F(OptionsScreenTest, EachTapStepsOneTenthAndSavesThePlainValue) {
    // The last case starts between two steps: from 0.75 a minus tap must give 0.7, not 0.65.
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
        // rfind with position 0 is a test for the prefix. It decides for the rest of the loop
        // which file, which app value and which console line belong to the button.
        const bool fx = std::string(c.button).rfind("fx", 0) == 0;
        const char* file = fx ? "fxVol.data" : "musicVol.data";
        // Both files are written anew for each case, so a case never starts from the volume its
        // predecessor left.
        open(fx ? c.startText : "-99", fx ? "-99" : c.startText);
        for (int i = 0; i < c.taps; ++i) {
            game->tap(c.button);
            // Compares the text itself, so a number with a long binary tail, or "0.0" in place of
            // "0", fails.
            EXPECT_EQ(saved(file), c.savedAfterEachTap[static_cast<std::size_t>(i)]) << "after tap " << i + 1;
        }
        const double value = fx ? game->g().app.fxVol : game->g().app.musicVol;
        // Steps made by plain subtraction would fail here: in doubles, taking 0.1 from 1 ten times
        // leaves about 1.4e-16 and not 0. The stored value must be the very double that its saved
        // text reads back as.
        EXPECT_EQ(value, std::stod(c.savedAfterEachTap.back()));  // exactly, not nearly
        EXPECT_TRUE(game->hasConsoleLine(std::string(fx ? "fxVol = " : "musicVol = ") + c.savedAfterEachTap.back()));
    }
}

TEST_F(OptionsScreenTest, FromZeroFivePlusTapsGiveHalf) {
    open();
    // Ten taps take the volume from 1 down to 0, then five take it up to 0.5, so the way up starts
    // from the lower limit.
    for (int i = 0; i < 10; ++i) game->tap("fxMinus");
    for (int i = 0; i < 5; ++i) game->tap("fxPlus");
    EXPECT_EQ(saved("fxVol.data"), "0.5");
    EXPECT_EQ(game->g().app.fxVol, 0.5);
    EXPECT_EQ(saved("musicVol.data"), "-99");  // the other volume is left alone
}

TEST_F(OptionsScreenTest, EffectsReachBothEffectChannelsWithASampleAndMusicItsOwnAtOnce) {
    open();
    tv::Audio& audio = game->pf().audio;
    // The later counts are relative to this one, so sounds played before the first tap do not
    // matter.
    const int shots = playsOf(*game, "howitzer_cannon.mp3");
    game->tap("fxMinus");
    // Channels 1 and 2 carry the effects and follow the same setting; channel 3 carries the music
    // and stays at 1 until its own button is tapped.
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

    // The effects stand at 0.9, so nine taps reach 0 and three more stay there. Each of the twelve
    // still plays the sample, which with the first tap makes 13.
    for (int i = 0; i < 12; ++i) game->tap("fxMinus");  // at 0 the sample still plays, silently
    EXPECT_FLOAT_EQ(audio.volume(1), 0.0f);
    EXPECT_EQ(playsOf(*game, "howitzer_cannon.mp3"), shots + 13);
}

TEST_F(OptionsScreenTest, ShowsItsControlsAndGoesBackLeavingNothing) {
    open();
    EXPECT_EQ(game->g().app.screen, "options");
    // The vectors are compared in order, so a new control on the screen has to be entered in
    // kControls at its place, and the listener count below raised with it.
    EXPECT_EQ(game->tappableNames(), kControls);
    EXPECT_EQ(game->g().app.activeListeners, 9);

    game->tap("backButton");
    EXPECT_EQ(game->g().app.screen, "mainMenu");
    EXPECT_FALSE(game->g().screens->options.gameMenuGroup);
    game->advance(50);
    EXPECT_EQ(game->tappableNames(),
              (std::vector<std::string>{"campaignButton", "skirmishButton", "optionsButton", "helpButton", "onlineButton"}));
    // The nine listeners of the options screen must be gone and only the menu's five remain; one
    // left behind would raise the number.
    EXPECT_EQ(game->g().app.activeListeners, 5);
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
    // The mission is chosen in the state directly, without going through the campaign screen, so
    // that campaignStart() alone has to apply the saved setting to Blue.
    game->g().battle.levelChoice = "Campaign01";
    tarvoss::campaignStart(game->g());
    EXPECT_EQ(game->g().battle.colour("Blue").player, "Computer");
    EXPECT_EQ(game->g().battle.colour("Blue").computer, "Veteran");
}

TEST_F(OptionsScreenTest, AToggleShowsItsCaptionTakesTapsAndLeavesWithTheScreen) {
    open();
    // Both callbacks hold this variable by reference: the first builds the caption from it, the
    // second flips it between 0 and 1.
    int setting = 0;
    tarvoss::addOptionToggle(game->g(), "testToggle", 140, 340, [&] { return "Setting: " + std::to_string(setting); },
                             [&] { setting = 1 - setting; });
    // The return type is spelled out because the two return statements have different types, which
    // a lambda cannot deduce.
    auto label = [&]() -> std::string {
        for (const auto& child : game->g().screens->options.gameMenuGroup->children())
            if (child->name == "testToggleLabel") return static_cast<tv::Text&>(*child).text();
        return "";
    };
    EXPECT_EQ(label(), "Setting: 0");
    // The nine listeners of the screen itself and the one of the added toggle.
    EXPECT_EQ(game->g().app.activeListeners, 10);
    game->tap("testToggle");  // a tap on its caption reaches the button beneath
    EXPECT_EQ(setting, 1);
    EXPECT_EQ(label(), "Setting: 1");
    game->tap("backButton");
    EXPECT_EQ(game->g().app.activeListeners, 5);  // the main menu's four buttons and ONLINE
}

TEST_F(OptionsScreenTest, TheLanguageToggleStepsThroughTheLanguagesAndTheChoiceIsKept) {
    std::ofstream(dir / "language.data") << "en";
    // Without a language in the setup the saved "en" decides, which also keeps the result
    // independent of the machine's own language settings.
    open("-99", "-99", std::nullopt);
    EXPECT_EQ(textOf("languageToggleLabel"), "Language: English");
    struct Step {
        const char* saved;
        const char* caption;
        const char* title;
    };
    // One full round from English, so the third tap shows that the last language leads back to the
    // first.
    const Step steps[] = {{"de", "Sprache: Deutsch", "Optionen"},
                          {"fr", "Langue : Français", "Options"},
                          {"en", "Language: English", "Options Menu"}};
    for (const Step& step : steps) {
        game->tap("languageToggle");
        game->advance(50);  // the screen is made again in the new language
        EXPECT_EQ(saved("language.data"), step.saved);
        EXPECT_EQ(textOf("languageToggleLabel"), step.caption);
        EXPECT_EQ(textOf("optionsTitle"), step.title);
        EXPECT_EQ(game->tappableNames(), kControls) << "one screen, not two";
    }

    // The next run speaks the saved language, pictures and all.
    game->tap("languageToggle");
    // The tap above went from English to German and saved it. The old game ends first, then
    // another is built over the same directory; it can stay on the main menu, so open() is not
    // used.
    game.reset();
    HeadlessGame::Setup setup;
    setup.dataDir = dir;
    setup.language = std::nullopt;
    game = std::make_unique<HeadlessGame>(setup);
    EXPECT_EQ(game->g().app.language, tv::Language::German);
    // A picture with words on it comes from the folder named after the language, one without words
    // from the asset directory itself.
    EXPECT_EQ(game->pf().assets.path("btnCampaign.png").parent_path().filename(), "de");
    EXPECT_EQ(game->pf().assets.path("Ground01.png").parent_path(), game->pf().assets.dir()) << "no words on it";
}

}  // namespace

namespace {

TEST_F(OptionsScreenTest, EachVolumeShowsItsFigureAndBarAfterEveryStep) {
    open("0.3", "1.5");
    EXPECT_EQ(textOf("fxFigure"), "0.3");
    EXPECT_EQ(textOf("musicFigure"), "1.5");
    auto* fxBar = static_cast<tv::RectShape*>(tarvoss::findShownObject(game->g(), "fxBar"));
    auto* musicBar = static_cast<tv::RectShape*>(tarvoss::findShownObject(game->g(), "musicBar"));
    ASSERT_TRUE(fxBar && musicBar);
    // Both bars use the same scale, so 0.3 against 1.5 makes the effects bar a fifth as wide as
    // the music bar.
    EXPECT_NEAR(fxBar->w, musicBar->w * 0.3 / 1.5, 0.01);
    for (int i = 0; i < 3; ++i) game->tap("fxMinus");
    // The figure keeps one decimal even at 0, unlike the value file, which holds "0".
    EXPECT_EQ(textOf("fxFigure"), "0.0");
    EXPECT_EQ(tarvoss::findShownObject(game->g(), "fxBar"), nullptr);  // an empty bar
    game->tap("musicMinus");
    EXPECT_EQ(textOf("musicFigure"), "1.4");
}

// The two desktop settings keep like the volumes: each tap saves, a new run reads it back,
// and a damaged file gives the default, off.
TEST_F(OptionsScreenTest, FullscreenAndComputerTurnsAreKeptEachInItsOwnFile) {
    struct Setting {
        const char* toggle;
        const char* file;
        const char* off;
        const char* on;
    };
    const Setting settings[] = {{"fullscreenToggle", "fullscreen.data", "Fullscreen: Off", "Fullscreen: On"},
                                {"computerTurnsToggle", "computerTurns.data", "Computer turns: covered",
                                 "Computer turns: shown"}};
    open();
    for (const Setting& s : settings) {
        // A toggle's caption is a text of its own, named after the button with "Label" added.
        const std::string label = std::string(s.toggle) + "Label";
        EXPECT_EQ(textOf(label), s.off);
        game->tap(s.toggle);
        EXPECT_EQ(textOf(label), s.on);
        EXPECT_EQ(saved(s.file), "1");
    }
    EXPECT_TRUE(game->pf().fullscreen());  // the window follows at once
    open();                                // a new run reads both back
    EXPECT_EQ(game->g().app.fullscreen, 1);
    EXPECT_EQ(game->g().app.computerTurnsShown, 1);
    EXPECT_TRUE(game->pf().fullscreen());
    game->tap("computerTurnsToggle");
    // Switching back writes "0"; the file is neither removed nor emptied.
    EXPECT_EQ(saved("computerTurns.data"), "0");

    // Numbers other than 0 and 1 count as damaged too. The setting was on and saved as "1" before
    // this loop, so off can only come from the damaged text.
    for (const char* damaged : {"on", "2", "", "0.5"}) {
        std::ofstream(dir / "fullscreen.data") << damaged;
        open();
        EXPECT_EQ(game->g().app.fullscreen, 0) << damaged;
        EXPECT_FALSE(game->pf().fullscreen()) << damaged;
        EXPECT_EQ(saved("fullscreen.data"), damaged);  // a read never throws a value away
    }
}

}  // namespace
