// SPDX-License-Identifier: GPL-3.0-or-later
// The German and French texts: every text of the code, the desktop entry and the metainfo has
// a translation that keeps its placeholders and its lines, that msgfmt accepts, and that both
// fonts can draw; and the way the game picks its language.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "PoFile.h"
#include "battle/rules/HitNumbers.h"
#include "battle/model/Catalogue.h"
#include "battle/input/Camera.h"
#include "driver/BattleStart.h"
#include "driver/CommandLine.h"
#include "platform/Fonts.h"
#include "platform/Translation.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

// Holds the shipped translations against the texts that the extraction script finds, then checks
// how they are used at run time: filling in placeholders, changing the language, keeping reports
// in English, and choosing a language at start-up. The catalogue tests read the files in the
// source tree and call the script and msgfmt through a shell, so both must be able to run. tr() is
// given no game, so the language set by useLanguage() is shared state, and the order of calls
// within a test matters.
const fs::path kPoDir = fs::path(TARVOSS_SOURCE_DIR) / "po";
const char* const kShipped[] = {"de", "fr"};

// std::system returns a packed wait status, not the exit code. A command that did not end by
// itself, for example one killed by a signal, gives -1, so comparing with 0 treats it as failed.
int shell(const std::string& command) {
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The message ids of the code, the desktop entry and the metainfo, as the extraction script
// finds them.
std::vector<std::string> templateIds() {
    fs::path scratch = testing_support::makeTempDir("pot");
    fs::path pot = scratch / "tarvoss.pot";
    std::vector<std::string> ids;
    // If the script fails the list stays empty, which the caller's check on its size catches. The
    // scratch directory is removed either way.
    if (shell(std::string(TARVOSS_SOURCE_DIR) + "/tools/extract-messages.sh " + pot.string()) == 0)
        for (const auto& e : assetgen::readPo(pot)) ids.push_back(e.msgid);
    fs::remove_all(scratch);
    return ids;
}

// Sorted, because a translation may need another word order: "%2 of %1" and "%1 of %2" both give
// %1, %2. Repeats are kept, so a placeholder used twice must appear twice in the translation. A
// bare percent sign, as in "5% off", is not taken.
std::vector<std::string> placeholders(const std::string& text) {
    std::vector<std::string> found;
    std::regex mark("%[1-9]");
    for (std::sregex_iterator it(text.begin(), text.end(), mark), end; it != end; ++it) found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

// Writes each character as a code point with a space behind it, so a failure can be read even
// where the terminal cannot show the character. The buffer has room for the longest, "U+10FFFF ".
std::string codes(const std::u32string& chars) {
    std::string out;
    for (char32_t c : chars) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
        out += code;
    }
    return out;
}

TEST(Translations, EveryTextHasATranslationThatKeepsItsPlaceholdersAndLines) {
    const std::vector<std::string> ids = templateIds();
    ASSERT_GT(ids.size(), 100u) << "the extraction script found too little";
    for (const char* lang : kShipped) {
        std::map<std::string, assetgen::PoEntry> po;
        for (const auto& e : assetgen::readPo(kPoDir / (std::string(lang) + ".po"))) po[e.msgid] = e;
        for (const std::string& id : ids) {
            auto it = po.find(id);
            // Stops the test here, because the iterator is dereferenced on the next line.
            ASSERT_NE(it, po.end()) << lang << ": no entry for \"" << id << '"';
            const assetgen::PoEntry& e = it->second;
            EXPECT_FALSE(e.fuzzy) << lang << ": " << id;
            EXPECT_FALSE(e.msgstr.empty()) << lang << ": " << id;
            EXPECT_EQ(placeholders(e.msgstr), placeholders(id)) << lang << ": " << e.msgstr;
            // Counts line breaks only; how long the lines may become is not looked at here.
            EXPECT_EQ(std::count(e.msgstr.begin(), e.msgstr.end(), '\n'), std::count(id.begin(), id.end(), '\n'))
                << lang << ": the lines of \"" << e.msgstr << '"';
        }
        // Each id has been found by now, so equal sizes mean that the catalogue holds no further
        // entries.
        EXPECT_EQ(po.size(), ids.size()) << lang << ": entries for texts the game no longer has";
    }
}

TEST(Translations, MsgfmtChecksEachFile) {
    // The compiled catalogue is thrown away; only the exit code of the check counts.
    for (const char* lang : kShipped)
        EXPECT_EQ(shell("msgfmt --check -o /dev/null " + (kPoDir / (std::string(lang) + ".po")).string()), 0) << lang;
}

// Every translation, wherever it is drawn, in both faces: Allerta Stencil lacks a few
// characters (such as the French ligatures) that Carlito has.
TEST(Translations, BothFontsHaveEveryCharacter) {
    tv::Fonts fonts;
    for (const char* lang : kShipped)
        for (const auto& e : assetgen::readPo(kPoDir / (std::string(lang) + ".po")))
            for (tv::Font font : {tv::Font::Stencil, tv::Font::Calibri})
                EXPECT_EQ(codes(fonts.missingGlyphs(e.msgstr, font)), "")
                    << lang << " in " << tv::fontName(font) << ": " << e.msgstr;
    // Shows that missingGlyphs() can report something. If it always came back empty, the loop
    // above would pass without proving anything.
    EXPECT_EQ(codes(fonts.missingGlyphs("œ", tv::Font::Stencil)), "U+0153 ") << "the check itself";
}

TEST(Translations, TheGameSpeaksTheChosenLanguageAndEnglishAsItStands) {
    testing_support::HeadlessGame game;
    const std::string english = "Hit Points: %1/%2";
    EXPECT_EQ(tv::tr(english.c_str(), {"3", "8"}), "Hit Points: 3/8");
    EXPECT_EQ(tv::tr("Options Menu").data(), std::string("Options Menu"));
    // The catalogues belong to the running game, so they are handed over with each change of
    // language.
    tv::useLanguage(tv::Language::German, game.pf().catalogues);
    EXPECT_EQ(tv::tr(english.c_str(), {"3", "8"}), "Trefferpunkte: 3/8");
    // A text without an entry comes back unchanged.
    EXPECT_EQ(tv::tr("not a text of the game"), "not a text of the game");
    EXPECT_EQ(tv::tr(""), "");
    tv::useLanguage(tv::Language::French, game.pf().catalogues);
    EXPECT_EQ(tv::tr("Player %1", {"2"}), "Joueur 2");
    tv::useLanguage(tv::Language::English, game.pf().catalogues);
    EXPECT_EQ(tv::tr("Player %1", {"2"}), "Player 2");
}

// The tooltip, the unit panel and the hit words are drawn in the player's language, while the
// dump and the driver keep reporting them in English.
TEST(Translations, TheDumpKeepsEnglishWhereTheBattlefieldSpeaksGerman) {
    testing_support::HeadlessGame::Setup setup;
    setup.language = tv::Language::German;
    testing_support::HeadlessGame game(setup);
    tarvoss::BattleRequest request;
    request.skirmish = 11;
    request.players = "HHNN";
    std::string error;
    ASSERT_TRUE(tarvoss::startBattle(game.g(), request, &error)) << error;
    // Finds the text by the name of the group around it and returns the last match of the walk, or
    // an empty text if there is none.
    auto drawn = [&](const char* group) {
        std::string text;
        tv::forEachObject(game.pf().display.stage(), [&](tv::DisplayObject& o) {
            if (o.kind() == tv::DisplayKind::Text && o.parent() && o.parent()->name == group)
                text = static_cast<tv::Text&>(o).text();
        });
        return text;
    };
    ASSERT_TRUE(game.script("wait 1000\nhover 35 120 700\ndump -")) << game.error();
    // The same hover is read in two places: the text on the stage is German, while the dump,
    // written to the output by "dump -", keeps the English key names.
    EXPECT_EQ(drawn("keyTooltip"), "Taste: Leertaste / F");
    EXPECT_NE(game.output().find("\"tooltip\":\"Space / F\""), std::string::npos);

    const tv::Vec2 at = tarvoss::worldPoint(game.g(), 427, 240);
    tarvoss::Unit& tank = tarvoss::placeUnit(game.g(), "Tank01", "Red", at.x, at.y);
    const tv::Vec2 p = tarvoss::screenPoint(game.g(), tank.x(), tank.y());
    ASSERT_TRUE(game.script("hover " + std::to_string(p.x) + " " + std::to_string(p.y) + " 700"));
    // rfind with position 0 compares only the beginning, which leaves the number of moves at the
    // end open.
    EXPECT_EQ(drawn("unitPanel").rfind("RHINO (Rot)\nLeben 2 von 2\nFahrten ", 0), 0u) << drawn("unitPanel");
    EXPECT_EQ(game.g().battleScreen.desk.panelText.rfind("RHINO (Red)\nlives 2 of 2\nmoves ", 0), 0u);

    tank.lives = 0;
    // hitFeedback() gives English unless a translating function is passed in. With no lives left
    // the unit counts as destroyed.
    EXPECT_EQ(tarvoss::hitFeedback(2, 2, tank), "DESTROYED");
    EXPECT_EQ(tarvoss::hitFeedback(2, 2, tank, tv::tr), "ZERSTÖRT");
}

TEST(Translations, PlaceholdersMayComeInAnyOrder) {
    // The filling alone, on a text that is its own translation in every language.
    EXPECT_EQ(tv::tr("%2 of %1, 5% off, %9", {"a", "b"}), "b of a, 5% off, %9");
}

struct EnvironmentCase {
    std::map<std::string, std::string> vars;
    tv::Language expected;
};

TEST(Translations, TheEnvironmentChoosesAsGettextWould) {
    // The first variable set among LC_ALL, LC_MESSAGES and LANG decides alone: LC_ALL with Spanish
    // gives English although LANG asks for French. LANGUAGE comes before them as a list: es:fr:de
    // skips Spanish, which the game lacks, and takes French. If nothing in the list fits, as with
    // es alone, the other variables decide.
    const EnvironmentCase cases[] = {
        {{}, tv::Language::English},
        {{{"LANG", "de_DE.UTF-8"}}, tv::Language::German},
        {{{"LANG", "fr_CA.UTF-8"}, {"LC_MESSAGES", "de_AT"}}, tv::Language::German},
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR"}}, tv::Language::English},
        {{{"LC_ALL", "es_ES.UTF-8"}, {"LANG", "fr_FR"}}, tv::Language::English},
        {{{"LANGUAGE", "es:fr:de"}, {"LANG", "de_DE"}}, tv::Language::French},
        {{{"LANGUAGE", "es"}, {"LANG", "de_DE"}}, tv::Language::German},
        {{{"LANGUAGE", ""}, {"LC_ALL", "fr_BE@euro"}}, tv::Language::French},
        {{{"LANGUAGE", "en_GB:de"}}, tv::Language::English},
    };
    for (const auto& c : cases) {
        // Has the form of getenv, with null for a variable that is not set. The cases can thus be
        // tried without touching the real environment of the test process.
        auto lookup = [&](const char* name) -> const char* {
            auto it = c.vars.find(name);
            return it == c.vars.end() ? nullptr : it->second.c_str();
        };
        std::string described;
        for (const auto& [k, v] : c.vars) described += k + "=" + v + " ";
        EXPECT_EQ(tv::languageFromEnvironment(lookup), c.expected) << described;
    }
}

TEST(Translations, LangOptionTakesTheThreeCodesOnly) {
    for (const auto& [arg, expected] : std::vector<std::pair<std::string, tv::Language>>{
             {"en", tv::Language::English}, {"de", tv::Language::German}, {"fr", tv::Language::French}}) {
        auto parsed = tarvoss::parseCommandLine({"--lang", arg});
        EXPECT_EQ(parsed.error, "") << arg;
        EXPECT_EQ(parsed.options.language, expected) << arg;
    }
    // The option wants the exact code. "de_DE" is refused here although the same value in LANG
    // means German.
    for (const char* bad : {"es", "de_DE", "DE", ""}) {
        auto parsed = tarvoss::parseCommandLine({"--lang", bad});
        EXPECT_NE(parsed.error.find("--lang takes en, de or fr"), std::string::npos) << bad;
    }
    EXPECT_NE(tarvoss::parseCommandLine({"--lang"}).error, "");
}

TEST(Translations, ASavedLanguageThatMakesNoSenseLeavesTheEnvironmentsChoice) {
    fs::path dir = testing_support::makeTempDir("lang");
    std::ofstream(dir / "language.data") << "klingon";
    testing_support::HeadlessGame::Setup setup;
    setup.dataDir = dir;
    setup.language = std::nullopt;
    {
        // The inner block ends the game before its data directory is removed.
        testing_support::HeadlessGame game(setup);
        // Called without a lookup, the function reads the real environment, so the test holds
        // whatever language the machine is set to.
        EXPECT_EQ(game.g().app.language, tv::languageFromEnvironment());
        EXPECT_EQ(game.g().app.screen, "mainMenu");
    }
    fs::remove_all(dir);
}

}  // namespace
