// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The buy screen while it is open: its display objects, the money it was opened with and the
// extent over which its list scrolls.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/BattleState.h"
#include "economy/PriceList.h"
#include "game/Listeners.h"
#include "platform/Display.h"
#include "platform/Input.h"

namespace tarvoss {

struct Game;

struct BuyScreen {
    bool open = false;
    std::shared_ptr<tv::Image> background;           // in front of the battle, behind the list
    std::shared_ptr<tv::Group> buyGroup;              // the list layer: drag catchers and rows
    std::vector<tv::ObjectPtr> rowImages;             // one per row, named by the type it buys
    std::shared_ptr<tv::Image> topBar;
    std::shared_ptr<tv::Text> DisplayMoney;
    std::shared_ptr<tv::Image> goBack;
    WorldLimits worldLimits2;                         // how far the list scrolls
    float adjustedXMax2 = 0, adjustedYMax2 = 0;
    int checkMoney = 0;                               // the money when the screen opened
    int reachableRows = 20;                           // the battle's tech level when it opened
    ListenerHandle key;
    tv::ListenerId wheel = 0;                         // the mouse wheel scrolls the list
    bool backHeld = false;                            // the back key went down while open
    std::string screenBefore;                         // the screen name to restore on closing
};

}  // namespace tarvoss
