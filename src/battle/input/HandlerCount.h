// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frame and key handlers of the battle, attached and detached with the handler count kept
// true (taps and touches go through app/Listeners.h).
#include <functional>

#include "platform/Clock.h"
#include "platform/Input.h"

namespace tarvoss {

struct Game;

tv::FrameListenerId attachFrame(Game& g, std::function<void()> fn);
void detachFrame(Game& g, tv::FrameListenerId& id);  // sets id to 0; 0 detaches nothing
tv::ListenerId attachKeys(Game& g, tv::KeyHandler fn);
void detachKeys(Game& g, tv::ListenerId& id);  // sets id to 0; 0 detaches nothing

}  // namespace tarvoss
