// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Quit Tarvoss?" prompt as the rest of the game sees it: whether it is up, and the one key
// every screen's own key handler lets through to it. The prompt itself is a screen.
#include <memory>

#include "game/Game.h"
#include "platform/Display.h"
#include "platform/Input.h"

namespace tarvoss {

inline bool quitPromptShown(const Game& g) { return g.app.quitPrompt.group != nullptr; }

// The screens' own key handlers take every key but "quit", which must reach the app's keys.
inline bool screenTakesKey(const tv::KeyEvent& ev) { return ev.keyName != "quit"; }

}  // namespace tarvoss
