// SPDX-License-Identifier: GPL-3.0-or-later
// The screen after every battle: the table of each colour's numbers and the power graph on a
// page that drags up and down; its quit button records campaign progress and leads on.
#include "screens/StatsScreen.h"

#include <array>
#include <string>

#include "game/Game.h"
#include "game/Listeners.h"
#include "screens/MainMenu.h"
#include "game/ValueFiles.h"
#include "battle/model/BattleState.h"
#include "battle/model/World.h"
#include "battle/input/Camera.h"
#include "screens/CampaignScreens.h"
#include "screens/ChatPanel.h"
#include "screens/PowerGraph.h"
#include "stats/StatsTable.h"
#include "game/RecordState.h"
#include "record/ReplayViewer.h"

namespace tarvoss {

namespace {

constexpr float kPageHeight = 1010;
constexpr float kSymbolX = 70;
constexpr std::array<float, 7> kColumnX = {171, 273, 375, 477, 579, 681, 783};
constexpr std::array<float, 4> kRowY = {228, 320, 410, 496};
constexpr float kNumberSize = 25;
constexpr tv::Vec2 kQuitAt{808, 33};
constexpr float kQuitScale = 0.75f;
constexpr int kMissions = 8;
constexpr tv::Vec2 kReplayAt{703, 33};  // between the title and the quit button
constexpr float kOutcomeY = 84;

// The screen's fixed pieces, which the quit button takes down. Weak, so that the handler the
// quit button carries does not keep the button alive.
struct FixedPieces {
    std::weak_ptr<tv::Image> background, topBar, title, quitButton;
    std::weak_ptr<tv::Text> replayButton;
};

void addTable(Game& g, tv::Group& page) {
    g.pf.display.newImage("statsPage.png", g.app.centreX, kPageHeight / 2, &page);
    static const char* kColumnNames[7] = {"Units", "HP", "AverageHP", "Kills", "KillHP", "AverageKill", "Money"};
    std::size_t r = 0;  // the colours that took part fill the rows from the top
    for (Colour c : kEveryColour) {
        if (!tookPart(g, c)) continue;
        const std::string colour = colourText(c);
        g.pf.display.newImage(colour + "Symbol.png", kSymbolX, kRowY[r], &page)->name = colour + "Symbol";
        StatRow row = statRow(g.battle.colour(colour));
        const double values[7] = {row.units, row.hp, row.averageHp, row.kills, row.killHp, row.averageKill, row.money};
        for (std::size_t c = 0; c < kColumnX.size(); ++c) {
            auto number = g.pf.display.newText(statText(values[c]), kColumnX[c], kRowY[r], tv::Font::Calibri,
                                               kNumberSize, &page);
            number->color = {0, 0, 0};
            number->name = "stat" + colour + kColumnNames[c];
        }
        ++r;
    }
}

// Who won, over the table.
void addOutcome(Game& g, tv::Group& page) {
    auto outcome = g.pf.display.newText(battleOutcome(g), g.app.centreX, kOutcomeY, tv::Font::Stencil, 28, &page);
    outcome->color = {0, 0, 0};
    outcome->name = "battleOutcome";
}

// Transparent cover over the whole page, so that a drag anywhere on it scrolls it.
void addDragCover(Game& g, tv::Group& page) {
    for (float y : {tv::Platform::kScreenH / 2, kPageHeight - tv::Platform::kScreenH / 2})
        g.pf.display.newImage("TransparentScreen.png", g.app.centreX, y, &page)->name = "statsDragArea";
}

// The battle's world layer goes, and an empty page of 854 x 1010 at scale 1 takes its place.
tv::Group& newPage(Game& g) {
    BattleState& b = g.battle;
    releaseWorldDragAll(g);
    if (b.GameObjects) b.GameObjects->removeSelf();  // its bodies go with it
    setWorldLimits(g, tv::Platform::kScreenW, kPageHeight);
    b.ScaleX = b.ScaleY = 1;
    b.GameObjects = g.pf.display.newGroup();
    b.GameObjects->name = "statsPage";
    b.cameraX = b.cameraY = 0;
    return *b.GameObjects;
}

int missionNumber(const std::string& map) {
    for (int k = 1; k <= kMissions; ++k)
        if (map == "Campaign0" + std::to_string(k)) return k;
    return 0;
}

// Winning the highest unlocked mission opens the next one.
bool wonNewMission(const Game& g) {
    const BattleState& b = g.battle;
    int n = missionNumber(b.Map);
    return n > 0 && b.colour(Colour::Red).units > 0 && b.colour(Colour::Blue).units == 0 &&
           b.colour(Colour::Yellow).units == 0 && g.app.MaxUnlocked == n;
}

void removeImage(const std::weak_ptr<tv::Image>& piece) {
    if (auto p = piece.lock()) p->removeSelf();
}

void removeStats(Game& g, const FixedPieces& pieces) {
    if (auto quit = pieces.quitButton.lock()) detachTap(g, *quit);
    if (auto replay = pieces.replayButton.lock()) {
        detachTap(g, *replay);
        replay->removeSelf();
    }
    if (auto& page = g.battle.GameObjects) {
        detachTouch(g, *page);
        page->removeSelf();
        page = nullptr;
    }
    g.battle.cameraDragging = false;
    for (const auto* piece : {&pieces.quitButton, &pieces.background, &pieces.topBar, &pieces.title})
        removeImage(*piece);
}

void quitStats(Game& g, const FixedPieces& pieces) {
    removeStats(g, pieces);
    if (wonNewMission(g) && !g.recording.watchedBattle) {
        g.app.MaxUnlocked += 1;
        campaignSetup(g);
        saveValue(g, g.app.MaxUnlockedFile, formatValue(g.app.MaxUnlocked));
    } else {
        mainMenu(g);
    }
}

}  // namespace

void statsScreen(Game& g) {
    g.app.screen = "stats";
    hideChat(g);  // an online battle's chat ends with the battle
    addStatTotals(g);
    tv::Group& page = newPage(g);

    FixedPieces pieces;
    auto background = g.pf.display.newImage("BuyBackground.png", g.app.centreX, g.app.centreY);
    background->toBack();
    auto topBar = g.pf.display.newImage("MetalTopBar.png", g.app.centreX, 35);
    auto title = g.pf.display.newImage("statsPageTitle.png", g.app.centreX, 33);
    addTable(g, page);
    addOutcome(g, page);
    drawPowerGraph(g, page);
    addDragCover(g, page);
    attachTouch(g, page, [&g](const tv::TouchEvent& ev) { return moveCamera(g, ev); });

    auto quit = g.pf.display.newImage("QuitButton.png", kQuitAt.x, kQuitAt.y);
    quit->name = "quitButton";
    quit->xScale = quit->yScale = kQuitScale;
    quit->toFront();
    pieces = {background, topBar, title, quit, {}};
    if (g.recording.lastBattle) {
        auto replay = g.pf.display.newText(tv::tr("REPLAY"), kReplayAt.x, kReplayAt.y, tv::Font::Stencil, 26);
        replay->color = {255, 255, 255};
        replay->name = "replayButton";
        pieces.replayButton = replay;
        attachTap(g, *replay, [&g, pieces](const tv::TapEvent&) {
            removeStats(g, pieces);
            tarvoss::BattleRecord record = *g.recording.lastBattle;
            watchReplay(g, record);
            return true;
        });
    }
    attachTap(g, *quit, [&g, pieces](const tv::TapEvent&) {
        quitStats(g, pieces);
        return true;
    });
}

}  // namespace tarvoss
