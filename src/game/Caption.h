// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captions drawn over the battlefield (the hints, a held unit's figures, the computer's shot,
// the draw) are white text on a translucent rounded backing, so that they stay readable over
// whatever lies below. The backing belongs to the text's drawing: the text keeps its place
// and size, and the backing moves, fades and goes with it and takes no taps.
#include <memory>
#include <string>

#include "platform/Display.h"

namespace tarvoss {

struct Game;

// A caption centred at (x, y) in its parent (the stage when none is given).
std::shared_ptr<tv::Text> newCaption(Game& g, const std::string& text, float x, float y, tv::Font font, float size,
                                     tv::Group* parent = nullptr);

}  // namespace tarvoss
