// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every attach and detach of an event handler is counted, for the debug console.
#include <functional>
#include <string>

#include "platform/Display.h"

namespace tarvoss {

struct Game;

// "add" counts one more handler, "remove" one fewer; both print the count. Anything else
// does nothing.
void listeners(Game& g, const std::string& action);

// Attach or detach an object's tap or touch handler, counting it. Detaching an object that
// has no handler counts nothing, so a screen may detach twice safely.
void attachTap(Game& g, tv::DisplayObject& obj, tv::TapHandler fn);
void detachTap(Game& g, tv::DisplayObject& obj);
void attachTouch(Game& g, tv::DisplayObject& obj, tv::TouchHandler fn);
void detachTouch(Game& g, tv::DisplayObject& obj);

}  // namespace tarvoss
