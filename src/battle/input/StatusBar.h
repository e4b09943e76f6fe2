// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status bar: the column of controls at the left edge of the battle screen, on its own
// layer InfoBar above the world layer, neither panned nor scaled.
#include <memory>
#include <string>
#include <string_view>

#include "battle/model/Colour.h"
#include "platform/Display.h"

namespace tarvoss {

struct Game;

inline constexpr float kStatusBarX = 35;
inline constexpr float kTurnSymbolY = 40;
inline constexpr float kArmedButtonY = 120;
inline constexpr float kNextButtonY = 190;
inline constexpr float kZoomButtonY = 260;
inline constexpr float kBuyButtonY = 330;
inline constexpr float kMenuButtonY = 440;

// The screen x of the bar's right edge: the battlefield is seen to the right of it.
float statusBarRight(Game& g);

// Builds InfoBar with its items, the turn symbol showing WhoseTurn (replacing any old bar).
void statusBar(Game& g);
// An item of the bar at x 35, named for the driver and the tests.
std::shared_ptr<tv::Image> addStatusBarItem(Game& g, const std::string& picture, float y, const std::string& name);
// "RedSymbol.png", or "RedSymbolBig.png" when big.
std::string symbolPicture(Colour colour, bool big);
// Replaces the turn symbol with the symbol of the colour in turn.
void showTurnSymbol(Game& g);
// The mode button for the current mode: "ArmedButton.png" in move mode, "DisarmedButton.png" in fire mode.
void showArmedButton(Game& g);

}  // namespace tarvoss
