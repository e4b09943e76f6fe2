// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The battle screen's own display objects (status bar controls, the cover between turns, the
// victory display) and the bookkeeping of every handler the turn engine attaches, so that each
// detach takes off exactly what was put on.
#include <cstdint>
#include <map>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include "battle/model/Colour.h"
#include "game/Listeners.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Input.h"

namespace tarvoss {

// Who holds the camera drag on the world layer; it stays attached while anyone holds it.
enum class DragOwner : std::uint8_t { Human = 1, Computer = 2, Victory = 4 };

// What the last attachHumanHandlers attached.
struct HumanHandlerSet {
    bool attached = false;
    std::vector<std::weak_ptr<tv::DisplayObject>> units;     // views given a touch handler
    std::vector<std::weak_ptr<tv::DisplayObject>> controls;  // status-bar items given a tap handler
    std::vector<ListenerHandle> frames;
    ListenerHandle key;
    bool madeBuyButton = false;
};

// The handlers a computer's turn attaches behind its cover.
struct ComputerTurnState {
    bool running = false;
    std::vector<ListenerHandle> frames;  // the victory check and the smoke update
};

// A short-lived number or word over a unit whose lives changed ("-1", "DESTROYED").
struct FloatingNumber {
    std::weak_ptr<tv::Text> view;
    int unitId = 0;
    std::string text;
};

// What the unit looked like last frame, to see a change of lives or level.
struct UnitMemory {
    int lives = 0;
    int livesinitial = 0;
};

// A computer's turn played on the battlefield instead of behind its cover.
struct ComputerWatch {
    bool active = false;
    Colour onlooker = Colour::None;  // the one human colour: its fog is what is drawn
    bool fast = false;      // twice real speed
    bool skipping = false;  // the rest of the turn as fast as the machine goes
    int actor = 0;          // the unit the camera follows
    std::shared_ptr<tv::Group> caption;
    tv::ListenerId keys = 0;
    std::map<int, std::pair<int, int>> movesShots;  // last seen moves and shots per unit id
};

// The desktop's additions to the battle screen: they show, they never change the battle.
struct DesktopView {
    tv::FrameListenerId frame = 0;
    tv::Vec2 pointer{-1, -1};
    double pointerSinceMs = 0;
    bool pointerKnown = false;
    std::shared_ptr<tv::Group> tooltip;
    std::string tooltipText;
    std::shared_ptr<tv::Group> panel;
    std::string panelText;
    int panelUnit = 0;
    std::shared_ptr<tv::Group> overview;
    tv::ListenerId overviewKeys = 0;
    std::vector<int> overviewUnits;  // the ids of the units marked on it
    std::vector<FloatingNumber> floating;
    std::vector<std::optional<UnitMemory>> memory;  // by unit id: read every frame, so no map
    ComputerWatch watch;
};

struct BattleScreen {
    // The status bar, children of the battle state's InfoBar layer.
    std::shared_ptr<tv::Image> statusBarImage;
    std::shared_ptr<tv::Image> turnSymbol;  // also the end-turn control
    std::shared_ptr<tv::Image> armedButton;
    std::shared_ptr<tv::Image> nextButton;
    std::shared_ptr<tv::Image> zoomButton;
    std::shared_ptr<tv::Image> buyButton;  // only while a human with a live base is in turn
    std::shared_ptr<tv::Image> menuButton;
    std::shared_ptr<tv::RectShape> overviewButton;  // the map overview, in the gap above the menu button

    // The cover between turns, with the big symbol of the colour taking the turn.
    std::shared_ptr<tv::Image> coverScreen;
    std::shared_ptr<tv::Image> turnSymbolButton;
    std::shared_ptr<tv::Text> movePctTxt;  // a computer's progress
    std::shared_ptr<tv::Text> handOverLine;  // what to do, under the symbol of a hand-over
    ListenerHandle handOverKey;            // the device keys while a hand-over cover is up

    // The end of the battle.
    std::shared_ptr<tv::Image> winSymbol;
    std::shared_ptr<tv::Image> winText;
    std::shared_ptr<tv::Text> drawText;  // shown instead when nobody is left
    std::shared_ptr<tv::Image> quitButton;
    bool battleOver = false;  // a victory or a draw has been declared

    HumanHandlerSet human;
    ComputerTurnState computer;
    DesktopView desk;

    std::uint8_t worldDragOwners = 0;
    tv::Vec2 dragOffset;        // touch point minus layer position when a drag began
    bool armedLocked = false;   // a shot is in flight: the mode button does nothing
};

}  // namespace tarvoss
