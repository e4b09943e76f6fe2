// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small picture of a skirmish map on the setup screen, drawn from the map's own builder
// (never a stored picture): its ground, water, trees and rocks, ore and the colours' start
// places. The builder runs in a game of its own, so the battle to come draws the same
// random numbers as it would without the preview.
#include <memory>

#include "platform/Display.h"

namespace tarvoss {

struct Game;

// The preview of map 1..12 in parent, centred on at and fitting size; null for another number.
std::shared_ptr<tv::Group> addMapPreview(Game& g, tv::Group& parent, int map, tv::Vec2 at, tv::Vec2 size);

}  // namespace tarvoss
