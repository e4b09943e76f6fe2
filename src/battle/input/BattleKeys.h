// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard in a human's turn. Each key presses its status-bar button, and only while that
// button takes a tap: Enter or E ends the turn, Space or F switches the mode, Tab or N shows
// the next unit, Z zooms, B opens the buy menu, M the map overview. The arrows pan the camera
// by a tenth of the screen within the drag's limits.
#include <memory>

#include "platform/Display.h"
#include "platform/Input.h"

namespace tarvoss {

struct Game;

// True when the key was one of these (it has then acted, if its button took a tap).
bool battleKey(Game& g, const tv::KeyEvent& ev);
// Runs the object's tap handler as a tap on its centre would; false if it takes no tap now.
bool pressButton(const std::shared_ptr<tv::DisplayObject>& button);
// The status-bar button a key presses, or null.
std::shared_ptr<tv::DisplayObject> buttonForKey(Game& g, const std::string& keyName);
// The key shown in the tooltip of a status-bar button ("Enter", "Space" ...), or "".
const char* keyCaptionFor(Game& g, const tv::DisplayObject& button);

}  // namespace tarvoss
