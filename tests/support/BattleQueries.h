// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test looks up in a battle: the units of a colour, the picture an object shows.
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"

namespace testing_support {

// The colour's unit records in id order, only those of the type when one is given.
std::vector<tarvoss::Unit*> unitsOf(const tarvoss::Game& g, std::string_view colour, std::string_view type = "");
// The file an image shows or a sprite's sheet; empty for anything else.
std::string pictureOf(const tv::ObjectPtr& view);

}  // namespace testing_support
