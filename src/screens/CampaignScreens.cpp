// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/CampaignScreens.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/Game.h"
#include "game/Listeners.h"
#include "screens/MainMenu.h"
#include "screens/Screens.h"
#include "battle/model/BattleState.h"
#include "record/Recorder.h"
#include "battle/turns/BattleOpening.h"
#include "maps/Briefings.h"
#include "maps/MapBuilders.h"
#include "maps/MapCatalogue.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// Runs the way into a campaign mission: the world map, then the briefing, then the battle. A tap
// on a marker stores the mission's builder name in levelChoice, and the start button later turns
// that name back into a number to build the mission. Map and briefing share one CampaignScreen, so
// each has to be taken down before the other fills it. Progress comes from MaxUnlocked, which
// decides the markers shown and where the crosshair slides.
constexpr int kMissions = 8;
// Where each mission lies on the world map, index = mission.
constexpr tv::Vec2 kMarkerPlaces[kMissions + 1] = {{0, 0},     {497, 120}, {527, 140}, {477, 150}, {487, 210},
                                                   {457, 240}, {417, 230}, {377, 250}, {477, 270}};
constexpr tv::Vec2 kBackButtonAt{784, 38};
constexpr tv::Vec2 kStartButtonAt{734, 436};
constexpr tv::Vec2 kEmblemAt{427, 42};
constexpr tv::Vec2 kBriefingFrom{60, 80};
constexpr float kBriefingSize = 25;
constexpr float kCrossWidth = 2;
constexpr float kCrossAlpha = 0.55f;
constexpr double kCrossSlideMs = 1000;

// The builder name of mission 1..8, which the marker carries and levelChoice keeps.
std::string missionName(int mission) { return "Campaign0" + std::to_string(mission); }

// The mission number in a builder name such as "Campaign03"; 0 when it names none.
int missionNumber(const std::string& name) {
    // Compares whole names, so "Campaign3" and "Campaign09" both give 0.
    for (int k = 1; k <= kMissions; ++k)
        if (name == missionName(k)) return k;
    return 0;
}

// The range runs one past the last mission: 9 means all eight are won, while a stored 0 still
// opens mission 1.
int unlockedMissions(const Game& g) { return std::clamp(static_cast<int>(g.app.MaxUnlocked), 1, kMissions + 1); }

std::shared_ptr<tv::Image> fullScreenImage(Game& g, const char* file, tv::Group* layer) {
    return g.pf.display.newImage(file, g.app.centreX, g.app.centreY, layer);
}

// Both lines start at the origin, one along the top edge and one down the left edge, so
// slideCrosshair has to change only one coordinate of each.
std::shared_ptr<tv::Line> crossLine(Game& g, tv::Vec2 to, tv::Group* layer) {
    auto line = g.pf.display.newLine({0, 0}, to, layer);
    line->color = tv::Color{180, 20, 20};
    line->alpha = kCrossAlpha;
    line->strokeWidth = kCrossWidth;
    return line;
}

// The two lines cross on the next mission: the horizontal one moves down to it, the vertical
// one across.
void slideCrosshair(Game& g, tv::Vec2 onto) {
    // Each tween sets a single coordinate and leaves the other alone. For mission 3 the horizontal
    // line ends at y = 150 and the vertical one at x = 477, crossing on its marker.
    CampaignScreen& s = g.screens->campaign;
    tv::TweenSpec down;
    down.delay = 1;
    down.time = kCrossSlideMs;
    down.y = onto.y;
    g.pf.clock.to(s.crossHorizontal, std::move(down));
    tv::TweenSpec across;
    across.delay = 1;
    across.time = kCrossSlideMs;
    across.x = onto.x;
    g.pf.clock.to(s.crossVertical, std::move(across));
}

void addMarker(Game& g, int mission, bool won) {
    CampaignScreen& s = g.screens->campaign;
    tv::Vec2 at = kMarkerPlaces[mission];
    auto marker = g.pf.display.newImage(won ? "btnLevelUnlocked.png" : "btnLevel.png", at.x, at.y,
                                        s.gameMenuGroup.get());
    marker->name = missionName(mission);
    // The mission number is captured by value and passed on by value, because campaignText removes
    // this very marker while its tap is still being handled.
    attachTap(g, *marker, [&g, mission](const tv::TapEvent&) {
        campaignText(g, mission);
        return true;
    });
    s.btnLevel[mission] = marker;
}

// Takes the world map off the screen: the markers' and the back button's handlers first.
void removeCampaignScreen(Game& g) {
    CampaignScreen& s = g.screens->campaign;
    for (auto& marker : s.btnLevel)
        if (marker) detachTap(g, *marker);
    // The back button was created outside the group, so removing the group would leave it on the
    // screen.
    if (s.backButton) {
        detachTap(g, *s.backButton);
        s.backButton->removeSelf();
    }
    if (s.gameMenuGroup) s.gameMenuGroup->removeSelf();
    // Drops the pointers to the removed objects, so a second call finds nothing to detach or
    // remove.
    s = CampaignScreen{};
}

void removeBriefingScreen(Game& g) {
    CampaignScreen& s = g.screens->campaign;
    if (s.startButton) {
        detachTap(g, *s.startButton);
        s.startButton->removeSelf();
    }
    if (s.gameMenuGroup) s.gameMenuGroup->removeSelf();
    s = CampaignScreen{};
}

// Whatever the last skirmish chose: the player is Red against the mission's own enemies,
// with fog of war, at the first difficulty, in no alliance, with the whole buy list.
void setCampaignSettings(Game& g) {
    BattleState& b = g.battle;
    b.FogOfWarFlag = 1;
    const std::string human = "Human", none = "None";
    for (Colour colour : kEveryColour) {
        ColourState& c = b.colour(colour);
        c.player = colour == Colour::Red ? human : none;
        c.team = Team::None;
        // Only the value 1 means veteran. campaignStart makes the same test for missionSettings,
        // so the two must change together.
        c.computer = g.app.campaignVeteran == 1 ? "Veteran" : "Standard";  // for the mission's computer colours
    }
    b.diffStatus = 1;
    // The buy screen clamps this to 0..20 rows, so 20 leaves its scroll height uncut.
    b.buyMenuOptions = 20;
}

}  // namespace

void campaignSetup(Game& g) {
    CampaignScreen& s = g.screens->campaign;
    // Only forgets the old pointers and removes nothing from the display, so callers must have
    // taken the previous screen down first.
    s = CampaignScreen{};
    g.app.screen = "campaign";
    s.gameMenuGroup = g.pf.display.newGroup();
    tv::Group* layer = s.gameMenuGroup.get();
    fullScreenImage(g, "BuyBackground.png", layer);
    fullScreenImage(g, "WorldMap.png", layer);
    s.crossHorizontal = crossLine(g, {tv::Platform::kScreenW, 0}, layer);
    s.crossVertical = crossLine(g, {0, tv::Platform::kScreenH}, layer);

    // With MaxUnlocked at 3, missions 1 and 2 get the won picture, mission 3 the plain one and the
    // crosshair, and 4 to 8 no marker. At 9 all eight show as won and the crosshair stays at the
    // edges.
    int next = unlockedMissions(g);
    for (int k = 1; k <= kMissions && k <= next; ++k) {
        addMarker(g, k, k < next);
        if (k == next) slideCrosshair(g, kMarkerPlaces[k]);
    }

    s.backButton = g.pf.display.newImage("GoBackButton.png", kBackButtonAt.x, kBackButtonAt.y);
    s.backButton->name = "backButton";
    attachTap(g, *s.backButton, [&g](const tv::TapEvent&) {
        campaignGoBack(g);
        return true;
    });
}

void campaignGoBack(Game& g) {
    removeCampaignScreen(g);
    mainMenu(g);
}

void campaignText(Game& g, int mission) {
    if (mission < 1 || mission > kMissions) return;
    // Kept in the battle state and not in the screen, since the removal that follows resets the
    // whole CampaignScreen.
    g.battle.levelChoice = missionName(mission);
    removeCampaignScreen(g);

    CampaignScreen& s = g.screens->campaign;
    g.app.screen = "briefing";
    s.gameMenuGroup = g.pf.display.newGroup();
    tv::Group* layer = s.gameMenuGroup.get();
    fullScreenImage(g, "BuyBackground.png", layer);
    fullScreenImage(g, "WorldMap.png", layer)->alpha = 0.3f;
    auto emblem = g.pf.display.newImage("RedSymbol.png", kEmblemAt.x, kEmblemAt.y, layer);
    emblem->alpha = 0.7f;
    emblem->name = "RedSymbol";

    s.briefing = g.pf.display.newText(tv::tr(missionBriefing(mission)), 0, 0, tv::Font::Calibri, kBriefingSize, layer);
    s.briefing->color = tv::Color{0, 0, 0};
    s.briefing->align = tv::Text::Align::Left;
    s.briefing->name = "briefing";
    // Text is placed by its centre, so this needs the finished text's size: a block 600 by 300
    // would be centred at (360, 230).
    s.briefing->x = kBriefingFrom.x + s.briefing->width() / 2;  // its top-left corner at (60, 80)
    s.briefing->y = kBriefingFrom.y + s.briefing->height() / 2;

    s.startButton = g.pf.display.newImage("buttonStartGame.png", kStartButtonAt.x, kStartButtonAt.y, layer);
    s.startButton->name = "startButton";
    attachTap(g, *s.startButton, [&g](const tv::TapEvent&) {
        campaignStart(g);
        return true;
    });
}

void campaignStart(Game& g) {
    removeBriefingScreen(g);
    setCampaignSettings(g);
    // levelChoice is read again for buildMission below, so it has to come through beginNewBattle
    // unchanged.
    beginNewBattle(g, missionSettings(missionNumber(g.battle.levelChoice), g.app.campaignVeteran == 1));
    // On failure the briefing is already gone, so the world map is set up afresh and openBattle is
    // never reached.
    if (!buildMission(g, missionNumber(g.battle.levelChoice))) {
        g.print("no campaign mission " + g.battle.levelChoice);
        campaignSetup(g);
        return;
    }
    openBattle(g);
}

}  // namespace tarvoss
