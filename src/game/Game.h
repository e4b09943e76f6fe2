// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one object that owns the platform services and every program-wide value. Handlers are
// free functions taking Game&; nothing lives in hidden globals, so a test builds a fresh Game.
#include <memory>
#include <string>

#include "game/AppState.h"
#include "game/GameHooks.h"
#include "game/SoundBank.h"
#include "game/ActionState.h"
#include "battle/model/BattleContext.h"
#include "game/BattleScreen.h"
#include "game/Listeners.h"
#include "platform/Platform.h"
#include "game/RecordState.h"
#include "battle/model/RandomMapOptions.h"

namespace tarvoss {

struct Screens;  // the menu screens' display objects, made by wireGame, owned by their builders
struct VeteranMemory;  // what the Veteran computer keeps between its turns

// The platform services and the battle state come from BattleContext, which is all the
// battle's data code may see.
struct Game : BattleContext {
    explicit Game(tv::Platform& platform);
    ~Game();

    AppState app;
    // Before everything that holds listener handles, so that theirs still detach as the game goes.
    std::shared_ptr<ListenerOwner> listenerOwner;
    SoundBank sounds;
    RandomMapOptions randomMapOptions;  // set by their screen before map 7 is built
    BattleScreen battleScreen;          // the status bar, covers and handler sets of the battle
    ActionState actions;                // the move or shot in progress
    RecordState recording;              // the record of the battle in progress
    std::shared_ptr<Screens> screens;
    std::shared_ptr<VeteranMemory> veteran;  // made by the Veteran's first turn of a battle
    GameHooks hooks;                    // filled in by wireGame
};

}  // namespace tarvoss
