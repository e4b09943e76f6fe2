// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test looks up in a battle: the units of a colour, their ids, the picture an object shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"

namespace testing_support {

// The colour's unit records in id order, only those of the type when one is given.
std::vector<tarvoss::Unit*> unitsOf(const tarvoss::Game& g, std::string_view colour, std::string_view type = "");
// Every unit record sits at the position of its id, and tankId is the next position.
::testing::AssertionResult idsArePositions(const tarvoss::Game& g);
// The file an image shows or a sprite's sheet; empty for anything else.
std::string pictureOf(const tv::ObjectPtr& view);

}  // namespace testing_support
