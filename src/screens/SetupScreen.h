// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display state of the two skirmish setup screens. Each screen keeps its state on its own
// layer (the layer's `user`), so the state lives exactly as long as the screen; the handlers
// reach it through a weak pointer and do nothing once it is gone.
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "battle/model/Colour.h"
#include "platform/Display.h"
#include "battle/model/RandomMapOptions.h"

namespace tarvoss {

struct Game;

// One player row: the colour's kind toggle and its alliance toggle.
struct PlayerRowView {
    Colour colour = Colour::None;
    std::shared_ptr<tv::Image> kind;  // "iconHuman.png", "iconComputer.png" or "iconNone.png"
    std::shared_ptr<tv::Image> teamBox;
    std::shared_ptr<tv::Text> teamText;  // "-", "A" or "B"; red while locked
    bool locked = false;                 // set by maps 2 and 9, lifted by maps 3 and 10
};

struct GameSetupScreen {
    std::array<PlayerRowView, 4> rows;
    std::shared_ptr<tv::Image> fogSwitch;
    std::shared_ptr<tv::Image> difficultyBox;
    std::shared_ptr<tv::Text> difficultyText;
    std::shared_ptr<tv::Text> mapName, mapDescription;
    std::shared_ptr<tv::Text> computerKind;  // "Computer: Standard" or "Computer: Veteran"
    std::shared_ptr<tv::Text> mapNumber;  // "3 / 12"
    std::shared_ptr<tv::Group> mapPreview;
    tv::Group* layer = nullptr;            // the screen's layer, which holds the preview
    std::shared_ptr<tv::Image> startButton, backButton;
    std::shared_ptr<tv::Group> warning;  // the warning panel while it is on screen
    int players = 4;                     // slots not "None"
    // Opened from the lobby: a colour may be "Online" (a human at another screen), and Start
    // and Back lead back to the lobby.
    bool online = false;
    std::function<void(Game&)> onlineStart, onlineBack;
    std::array<std::shared_ptr<tv::Text>, 4> onlineMarks;  // "Online" over the human icon
};

struct RandomMapScreenView {
    struct Row {
        RandomMapRow row;
        std::shared_ptr<tv::Text> label, value;
    };
    std::array<Row, 7> rows;
    std::shared_ptr<tv::Image> startButton, backButton;
};

// A fresh state of the given kind, owned by the screen's layer.
template <class State>
std::shared_ptr<State> newScreenState(tv::Group& layer) {
    auto state = std::make_shared<State>();
    layer.user = state;
    return state;
}

// Leaving a setup screen: every tap handler on the layer is detached, a copy of the background
// goes behind everything, the layer fades out over 500 ms, and then the layer and the copy are
// destroyed and `next` opens the following screen.
void leaveSetupScreen(Game& g, const std::shared_ptr<tv::Group>& layer, std::function<void()> next);

// Text in the screens' own colours.
constexpr tv::Color kSetupInk{20, 20, 20};
constexpr tv::Color kLightYellow{255, 255, 160};

}  // namespace tarvoss
