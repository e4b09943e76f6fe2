// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captions on the world layer that stay readable wherever the camera goes: each stands at its
// own world place while that lies wholly in the battlefield's part of the screen (right of the
// status bar), and is otherwise moved in by the least distance, so that a zoom or a pan never
// leaves it cut off at an edge.
#include <memory>

#include "platform/Display.h"
#include "platform/Geometry.h"

namespace tarvoss {

struct Game;

// Keeps a caption (already at its world place) on the screen from the camera's next move on,
// for the rest of the battle or until it is removed. A map builder calls it before the battle
// opening has set the camera.
void keepOnScreen(Game& g, const std::shared_ptr<tv::Text>& caption);

// Puts every kept caption back in view; the camera calls it after each move and zoom.
void placeKeptCaptions(Game& g);

}  // namespace tarvoss
