// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen in every language, headless at 854 x 480: each drawn text stays on the screen,
// clear of the other texts of its group, and inside the panel or button it is put on; and its
// font has every one of its characters.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "screens/Screens.h"
#include "battle/model/Catalogue.h"
#include "battle/model/World.h"
#include "battle/input/Camera.h"
#include "driver/BattleStart.h"
#include "platform/Fonts.h"
#include "platform/Translation.h"
#include "support/HeadlessGame.h"

using testing_support::HeadlessGame;

namespace tv {
// ctest lists a language by its code, not by its bytes.
void PrintTo(Language language, std::ostream* os) { *os << languageCode(language); }
}  // namespace tv

namespace {

// Brings up one screen after another in each language and measures the texts as they are laid out.
// textFaults() does the main work: it walks the display tree, gathers texts and boxes and returns
// its findings as lines, which the tests report without stopping, so one run lists them all.
// visits() supplies the ways to the screens, and each visit gets a game of its own. The remaining
// tests reach what a fixed list of taps does not: the help show, the randomly drawn messages, the
// hover panels, and words that are only measured.
constexpr float kSlack = 1;  // a pixel of rounding either way

// An overlap of up to one pixel does not count. With a box from x 0 to 100, a neighbour starting
// at 99 is clear of it (99 < 99 is false), while one starting at 98 runs into it if they also
// overlap in height.
bool intersects(const tv::Rect& a, const tv::Rect& b) {
    return a.x < b.x + b.w - kSlack && b.x < a.x + a.w - kSlack && a.y < b.y + b.h - kSlack &&
           b.y < a.y + a.h - kSlack;
}

// The inner box may stick out by one pixel on each side: in a panel from 0 to 100, a text ending
// at 101 still fits and one ending at 102 does not.
bool contains(const tv::Rect& outer, const tv::Rect& inner) {
    return inner.x >= outer.x - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y >= outer.y - kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// Starts at the parent, so an object is not inside itself, and climbs until the root, whose parent
// is null.
bool inside(const tv::DisplayObject& obj, const tv::DisplayObject& ancestor) {
    for (const tv::Group* p = obj.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// The kind is tested before each cast, as only texts have a text and only images a file. An
// unnamed object appears as "?", so its text or file is what identifies it in a failure message.
std::string describe(const tv::DisplayObject& o) {
    std::string what = o.name.empty() ? "?" : o.name;
    if (o.kind() == tv::DisplayKind::Text) what += " \"" + static_cast<const tv::Text&>(o).text() + "\"";
    if (o.kind() == tv::DisplayKind::Image) what += " (" + static_cast<const tv::Image&>(o).file + ")";
    return what;
}

// The faults of the screen now shown, one line each.
std::vector<std::string> textFaults(HeadlessGame& game) {
    // These point into the live display tree. They hold only as long as the game does not move on,
    // so nothing in this function may advance it.
    std::vector<const tv::DisplayObject*> texts, boxes;
    tv::Group* world = nullptr;
    // The world layer is asked for only during a battle; on other screens the null pointer
    // switches the test below off.
    if (game.g().app.screen == "battle") world = &tarvoss::worldLayer(game.g());
    tv::forEachObject(game.pf().display.stage(), [&](tv::DisplayObject& o) {
        if (!o.isShown() || (world && inside(o, *world))) return;  // the battlefield scrolls under the screen
        // A text without characters draws nothing, so it can neither overlap nor spill.
        if (o.kind() == tv::DisplayKind::Text && !static_cast<tv::Text&>(o).text().empty()) texts.push_back(&o);
        // A picture counts as a box only if it reacts to a tap or a touch; plain decoration may
        // lie under a text without having to enclose it. Rectangles count in any case.
        bool button = o.kind() == tv::DisplayKind::Image && (o.onTap || o.onTouch);
        if (o.kind() == tv::DisplayKind::Rect || button) boxes.push_back(&o);
    });
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const tv::DisplayObject& t = *texts[i];
        const tv::Rect r = t.screenBounds();
        const auto& text = static_cast<const tv::Text&>(t);
        if (!game.pf().fonts.missingGlyphs(text.text(), text.font).empty())
            faults.push_back(describe(t) + " has characters its font lacks");
        if (r.x < -kSlack || r.x + r.w > tv::Platform::kScreenW + kSlack)
            faults.push_back(describe(t) + " runs off the screen's side");
        // Texts of one group share a layout; an overlay (a warning, the hints) is a group of its own.
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[j]->parent() == t.parent() && intersects(r, texts[j]->screenBounds()))
                faults.push_back(describe(t) + " runs into " + describe(*texts[j]));
        // A text put on a panel or a button must fit it.
        for (const tv::DisplayObject* box : boxes) {
            const tv::Rect b = box->screenBounds();
            // The centre decides whether a text belongs to a box. On a button from x 100 to 200, a
            // text from 90 to 160 has its centre at 125, so it is taken as the button's text and
            // reported for sticking out on the left. A text centred outside the box is not held
            // against it.
            const tv::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
            if (box->parent() == t.parent() && b.contains(centre) && !contains(b, r))
                faults.push_back(describe(t) + " spills out of " + describe(*box));
        }
    }
    return faults;
}

struct Visit {
    std::string name;
    std::function<void(HeadlessGame&)> go;  // brings the screen up from the main menu
    // The default lets the entries in visits() leave the steps out.
    std::vector<std::string> steps = {};    // driver commands; after each the screen is checked again
};

// ASSERT_TRUE needs a function returning void and leaves only this function when it fails. The
// caller goes on, so one broken command can be followed by further failures in the same visit.
void script(HeadlessGame& game, const std::string& commands) { ASSERT_TRUE(game.script(commands)) << game.error(); }

// Starts the battle straight from the main menu's state, without tapping through the setup screen.
// As in script(), a failed start is recorded and ends only this helper.
void battle(HeadlessGame& game, int map, const std::string& players) {
    tarvoss::BattleRequest request;
    request.skirmish = map;
    request.players = players;
    std::string error;
    ASSERT_TRUE(tarvoss::startBattle(game.g(), request, &error)) << error;
    game.advance(1000);
}

// Each way in assumes a game that has just been booted. The steps then run one after another in
// that same game, so their order matters.
std::vector<Visit> visits() {
    std::vector<Visit> v = {
        {"main menu", [](HeadlessGame& g) { g.advance(3000); }},
        {"options", [](HeadlessGame& g) { script(g, "wait 3000\ntap optionsButton\nwait 600"); },
         {"tap fullscreenToggle", "tap computerTurnsToggle", "tap campaignComputerToggle"}},
        {"main menu with a damaged battle to continue",
         [](HeadlessGame& g) {
             // The game is already running when the file appears, so the visit leaves the main
             // menu for the options and comes back to have the menu made again with the record in
             // place.
             std::ofstream(g.dataDir() / "battle.record") << "not a record";
             script(g, "wait 3000\ntap optionsButton\nwait 600\ntap backButton\nwait 3000");
             // Without this, a menu that ignored the record would be measured as an ordinary main
             // menu and pass.
             ASSERT_TRUE(g.g().screens->mainMenu.continueRefusal);
         }},
        {"quit question", [](HeadlessGame& g) { script(g, "wait 3000\nkey back\nwait 100"); }},
        {"campaign", [](HeadlessGame& g) { script(g, "wait 3000\ntap campaignButton\nwait 1500"); }},
        {"skirmish setup", [](HeadlessGame& g) { script(g, "wait 3000\ntap skirmishButton\nwait 800"); },
         {"tap computerKind", "tap mapName", "tap mapName", "tap mapName", "tap mapName", "tap mapName",
          "tap mapName", "tap mapName", "tap mapName", "tap mapName", "tap mapName", "tap mapName"}},
        {"setup warning",
         [](HeadlessGame& g) {
             script(g, "wait 3000\ntap skirmishButton\nwait 800\ntap kindRed\ntap kindBlue\ntap kindYellow\n"
                       "tap kindGreen\ntap startButton\nwait 900");
         }},
        {"setup warning with one player",
         [](HeadlessGame& g) {
             script(g, "wait 3000\ntap skirmishButton\nwait 800\ntap kindBlue\ntap kindBlue\ntap kindYellow\n"
                       "tap kindYellow\ntap kindGreen\ntap kindGreen\ntap startButton\nwait 900");
         }},
        {"random map setup",
         [](HeadlessGame& g) {
             script(g, "wait 3000\ntap skirmishButton\nwait 800\ntapat 1 1");
             // Six taps bring the map choice to the entry whose start button opens the map
             // settings, which the steps then tap through. The number depends on how many entries
             // come before it.
             for (int i = 0; i < 6; ++i) script(g, "tap mapName");
             script(g, "tap startButton\nwait 800");
         },
         {"tap mapType", "tap mapSize", "tap mapSize", "tap mapSize", "tap mapSize", "tap mapScenery",
          "tap mapScenery", "tap mapScenery", "tap mapOre", "tap mapOre", "tap mapOre", "tap mapMoney",
          "tap mapMoney", "tap mapMoney", "tap mapGameType"}},
        {"battle with hints", [](HeadlessGame& g) { battle(g, 1, "HCNN"); }},
        {"first mission's hints",
         [](HeadlessGame& g) {
             // battle() can only ask for a skirmish map, so the request for a mission is written
             // out here.
             tarvoss::BattleRequest request;
             request.mission = 1;
             std::string error;
             ASSERT_TRUE(tarvoss::startBattle(g.g(), request, &error)) << error;
             g.advance(1000);
         }},
        {"map overview",
         [](HeadlessGame& g) {
             battle(g, 11, "HHNN");
             script(g, "key m\nwait 100");
             // Makes sure that the key really opened the overview; otherwise the plain battle
             // would be measured under this name.
             ASSERT_TRUE(g.g().battleScreen.desk.overview);
         }},
        {"hand-over", [](HeadlessGame& g) { battle(g, 11, "HHNN"); }, {"tap turnSymbol\nwait 1500"}},
        {"watched computer turn",
         [](HeadlessGame& g) {
             // Has to be set before the turn symbol is tapped, as the setting decides whether the
             // computer's turn is shown or covered.
             g.g().app.computerTurnsShown = 1;
             battle(g, 1, "HCNN");
             script(g, "tap turnSymbol\nwait 300");
         },
         {"key s", "key s", "key enter"}},
        {"buy menu",
         [](HeadlessGame& g) {
             battle(g, 1, "HCNN");
             script(g, "tap buyButton\nwait 800");
         }},
        {"statistics",
         [](HeadlessGame& g) {
             battle(g, 11, "HHNN");
             script(g, "tap menuButton\nwait 600\ntap menuQuitButton\nwait 1500");
         }},
        {"statistics of four colours",
         [](HeadlessGame& g) {
             battle(g, 11, "HHHH");
             script(g, "tap menuButton\nwait 600\ntap menuQuitButton\nwait 1500");
         }},
    };
    // The lambda takes m by value because it runs long after this loop has ended.
    for (int m = 1; m <= 8; ++m)
        v.push_back({"briefing " + std::to_string(m), [m](HeadlessGame& g) {
                         // The game has already started, so the running state is set together with
                         // the file. The value 9 lies above the last mission visited, 8.
                         std::ofstream(g.dataDir() / "MaxUnlocked.data") << 9;
                         g.g().app.MaxUnlocked = 9;
                         script(g, "wait 3000\ntap campaignButton\nwait 1500\ntap Campaign0" + std::to_string(m) +
                                       "\nwait 1500");
                     }});
    return v;
}

class EveryScreen : public ::testing::TestWithParam<tv::Language> {
protected:
    std::unique_ptr<HeadlessGame> boot() {
        HeadlessGame::Setup setup;
        setup.language = GetParam();
        return std::make_unique<HeadlessGame>(setup);
    }
};

TEST_P(EveryScreen, DrawsEveryTextInsideItsPlace) {
    for (const Visit& visit : visits()) {
        // A new game for each visit, since go() expects to begin at the start of the main menu.
        auto game = boot();
        visit.go(*game);
        for (const auto& fault : textFaults(*game)) ADD_FAILURE() << visit.name << ": " << fault;
        for (const std::string& step : visit.steps) {
            // The pause gives the screen time to show the result of the step before it is
            // measured.
            script(*game, step + "\nwait 100");
            for (const auto& fault : textFaults(*game))
                ADD_FAILURE() << visit.name << " after " << step << ": " << fault;
        }
    }
}

TEST_P(EveryScreen, TheHelpShowsEachCaptionInsideItsPlace) {
    auto game = boot();
    script(*game, "wait 3000\ntap helpButton\nwait 1000");  // the menu fades out first
    std::set<std::string> seen;  // the captions shown, to know the show was seen through
    // Looks at the show once a second until it leaves the help screen by itself; the limit of 130
    // keeps a show that never ends from hanging the test.
    for (int second = 0; second < 130 && game->g().app.screen == "help"; ++second) {
        game->advance(1000);
        for (const auto& fault : textFaults(*game)) ADD_FAILURE() << "help at " << second << " s: " << fault;
        tv::forEachObject(game->pf().display.stage(), [&](tv::DisplayObject& o) {
            if (o.kind() == tv::DisplayKind::Text && o.isShown()) seen.insert(static_cast<tv::Text&>(o).text());
        });
    }
    // Guards against an empty pass: had the help not opened, the loop would end at once with no
    // caption seen and nothing measured.
    EXPECT_GE(seen.size(), 20u);
}

// The in-game menu draws one of its messages at random each time it opens: open it until every
// message has been seen.
TEST_P(EveryScreen, TheInGameMenuShowsEachMessageInsideItsPlace) {
    auto game = boot();
    battle(*game, 11, "HHNN");
    std::set<std::string> messages;
    // The limit leaves ample room for chance. If the 26 messages are equally likely, seeing them
    // all takes about 100 openings on average, and missing one after 400 has a chance of a few in
    // a million.
    for (int opened = 0; opened < 400 && messages.size() < 26; ++opened) {
        script(*game, "tap menuButton\nwait 200");
        messages.insert(game->g().screens->gameMenu.message->text());
        for (const auto& fault : textFaults(*game)) ADD_FAILURE() << "game menu: " << fault;
        // The menu must be closed again, because a new message is drawn when it opens.
        script(*game, "tap resumeButton\nwait 200");
    }
    // This number and the one in the loop's condition have to follow the number of messages the
    // game has.
    EXPECT_EQ(messages.size(), 26u);
}

// A draw and a unit held on the battlefield show a single word or figure in the middle.
TEST_P(EveryScreen, TheWordsOfTheBattlefieldFitTheScreen) {
    auto game = boot();
    tv::Fonts& fonts = game->pf().fonts;
    // Measured by the font alone, so no battle has to be brought to a draw. The hit points below
    // are filled with two-digit figures to give the line a realistic width.
    EXPECT_LE(fonts.measure(tv::tr("DRAW"), tv::Font::Stencil, 100).x, tv::Platform::kScreenW);
    EXPECT_LE(fonts.measure(tv::tr("Hit Points: %1/%2", {"20", "20"}), tv::Font::Calibri, 35).x,
              tv::Platform::kScreenW);
}

// Every outcome the statistics can name sits on the metal plate under the title bar.
TEST_P(EveryScreen, EachOutcomeFitsThePlateUnderTheTitle) {
    // The span is 283 pixels wide, so the limit of 280 leaves a little air beside the text.
    constexpr float kPlateW = 280;  // the plate runs from x 286 to 569
    auto game = boot();
    std::vector<std::string> outcomes = {tv::tr("Team A wins"), tv::tr("Team B wins"), tv::tr("Battle ended"),
                                         tv::tr("Draw")};
    // The colour is translated before it goes into the sentence, so each outcome is measured with
    // the word the player reads.
    for (const char* colour : tarvoss::BattleState::kColours) outcomes.push_back(tv::tr("%1 wins", {tv::tr(colour)}));
    for (const std::string& outcome : outcomes)
        EXPECT_LE(game->pf().fonts.measure(outcome, tv::Font::Stencil, 28).x, kPlateW) << outcome;
}

// Resting on each status-bar button shows its key, and on a unit of each type (own, and of
// another colour) its panel: each inside its box.
TEST_P(EveryScreen, TheKeyTooltipsAndTheUnitPanelsFitTheirBoxes) {
    auto game = boot();
    battle(*game, 1, "HCNN");
    // The pointer first goes to a neutral spot, so whatever was shown for the last target can
    // vanish and the rest on the new one counts from the start.
    auto hover = [&](tv::Vec2 p) {
        script(*game, "hover 600 300 100\nhover " + std::to_string(p.x) + " " + std::to_string(p.y) + " 600");
    };
    // Null means that no visible object has this name. If several have it, the last one of the
    // walk is returned.
    auto shown = [&](const char* name) {
        const tv::DisplayObject* found = nullptr;
        tv::forEachObject(game->pf().display.stage(), [&](tv::DisplayObject& o) {
            if (o.name == name && o.isShown()) found = &o;
        });
        return found;
    };
    for (const char* button : {"turnSymbol", "armedButton", "nextButton", "zoomButton", "buyButton", "overviewButton",
                               "menuButton"}) {
        const tv::DisplayObject* b = shown(button);
        ASSERT_NE(b, nullptr) << button;
        // The rectangle is copied before hover() runs the game on, so the object behind b is not
        // needed afterwards.
        const tv::Rect r = b->screenBounds();
        hover({r.x + r.w / 2, r.y + r.h / 2});
        EXPECT_NE(shown("keyTooltip"), nullptr) << button;
        for (const auto& fault : textFaults(*game)) ADD_FAILURE() << button << "'s tooltip: " << fault;
    }
    // The middle of the 854 x 480 screen, turned into a point of the battlefield.
    const tv::Vec2 at = tarvoss::worldPoint(game->g(), 427, 240);
    for (const tarvoss::UnitSpec& spec : tarvoss::unitCatalogue())
        for (const char* colour : {"Red", "Yellow"}) {
            const tarvoss::Unit& u = tarvoss::placeUnit(game->g(), spec.type, colour, at.x, at.y);
            // The target is taken from the unit itself and turned back into screen coordinates, so
            // the pointer rests where the unit stands and not where it was asked to stand.
            hover(tarvoss::screenPoint(game->g(), u.x(), u.y()));
            // A panel that failed to appear would leave textFaults() nothing to find, so its
            // presence is checked first.
            EXPECT_NE(shown("unitPanel"), nullptr) << spec.type << ' ' << colour;
            for (const auto& fault : textFaults(*game)) ADD_FAILURE() << spec.type << "'s panel: " << fault;
        }
}

// The last argument names each instance after its language code. Test names may hold only letters,
// digits and underscores, which the two-letter codes satisfy.
INSTANTIATE_TEST_SUITE_P(Languages, EveryScreen,
                         ::testing::Values(tv::Language::English, tv::Language::German, tv::Language::French),
                         [](const auto& info) { return std::string(tv::languageCode(info.param)); });

}  // namespace
