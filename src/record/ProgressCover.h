// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cover a battle is played again behind, at full speed: a title and a progress bar, over
// the whole screen until it is taken off.
#include <memory>
#include <string>

#include "platform/Display.h"

namespace tarvoss {

struct Game;

struct ProgressCover {
    std::shared_ptr<tv::Group> layer;
    std::shared_ptr<tv::RectShape> fill;
};

// The title as the player reads it.
ProgressCover makeProgressCover(Game& g, const std::string& title);
// Brings the cover to the front with the bar filled to progress (0 .. 1).
void showProgress(const ProgressCover& c, double progress);

}  // namespace tarvoss
