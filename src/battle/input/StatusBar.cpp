// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/StatusBar.h"

#include "game/Game.h"
#include "battle/input/MapOverview.h"

namespace tarvoss {

namespace {

// Puts up the bar's pictures as children of InfoBar and exchanges single ones when the turn or the
// mode changes. The bar must exist first, since addStatusBarItem gives null without an InfoBar;
// statusBar drops the old group before it fills a new one. The turn symbol and the armed button
// sit in BattleScreen slots, and replaceItem takes the old picture off before the slot gets the
// new one.
void replaceItem(Game& g, std::shared_ptr<tv::Image>& slot, const std::string& picture, float y,
                 const std::string& name) {
    if (slot) slot->removeSelf();
    slot = addStatusBarItem(g, picture, y, name);
}

}  // namespace

std::shared_ptr<tv::Image> addStatusBarItem(Game& g, const std::string& picture, float y, const std::string& name) {
    if (!g.battle.InfoBar) return nullptr;
    auto item = g.pf.display.newImage(picture, kStatusBarX, y, g.battle.InfoBar.get());
    item->name = name;
    return item;
}

std::string symbolPicture(Colour colour, bool big) {
    return colourText(colour) + (big ? "SymbolBig.png" : "Symbol.png");
}

void showTurnSymbol(Game& g) {
    replaceItem(g, g.battleScreen.turnSymbol, symbolPicture(g.battle.WhoseTurn, false), kTurnSymbolY, "turnSymbol");
}

void showArmedButton(Game& g) {
    const char* picture = g.battle.armed == 1 ? "DisarmedButton.png" : "ArmedButton.png";
    replaceItem(g, g.battleScreen.armedButton, picture, kArmedButtonY, "armedButton");
}

// Half the width is added because kStatusBarX is the bar's centre: a picture 60 wide would end at
// 35 + 30 = 65.
float statusBarRight(Game& g) { return kStatusBarX + g.pf.assets.imageSize("StatusBar.png").x / 2; }

void statusBar(Game& g) {
    BattleScreen& s = g.battleScreen;
    if (g.battle.InfoBar) g.battle.InfoBar->removeSelf();
    g.battle.InfoBar = g.pf.display.newGroup();  // on the stage, after the world layer: drawn above it
    g.battle.InfoBar->name = "InfoBar";
    // These went with the old group; cleared, they give replaceItem nothing to remove twice.
    s.turnSymbol = s.armedButton = s.buyButton = nullptr;
    s.statusBarImage = addStatusBarItem(g, "StatusBar.png", 240, "statusBarImage");
    showTurnSymbol(g);
    showArmedButton(g);
    s.nextButton = addStatusBarItem(g, "NextButton.png", kNextButtonY, "nextButton");
    s.zoomButton = addStatusBarItem(g, "ZoomButton.png", kZoomButtonY, "zoomButton");
    s.menuButton = addStatusBarItem(g, "MenuButton.png", kMenuButtonY, "menuButton");
    addOverviewButton(g);
}

}  // namespace tarvoss
