// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one object that owns the platform services and every program-wide value. Handlers are
// free functions taking Game&; nothing lives in hidden globals, so a test builds a fresh Game.
#include <memory>
#include <string>

#include "game/AppState.h"
#include "game/SoundBank.h"
#include "game/ActionState.h"
#include "battle/model/BattleState.h"
#include "game/BattleScreen.h"
#include "platform/Platform.h"
#include "game/RecordState.h"
#include "battle/model/RandomMapOptions.h"

namespace tarvoss {

struct Screens;  // the menu screens' display objects, owned by their builders
struct VeteranMemory;  // what the Veteran computer keeps between its turns

struct Game {
    explicit Game(tv::Platform& platform);
    ~Game();

    tv::Platform& pf;
    AppState app;
    SoundBank sounds;
    BattleState battle;
    RandomMapOptions randomMapOptions;  // set by their screen before map 7 is built
    BattleScreen battleScreen;          // the status bar, covers and handler sets of the battle
    ActionState actions;                // the move or shot in progress
    RecordState recording;              // the record of the battle in progress
    std::unique_ptr<Screens> screens;
    std::shared_ptr<VeteranMemory> veteran;  // made by the Veteran's first turn of a battle

    void print(const std::string& line) { pf.console.print(line); }
    int random(int lo, int hi) { return pf.random.range(lo, hi); }
};

}  // namespace tarvoss
