// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layer of hints over a battle, pointing at the status bar. The missions fill it; the
// battle keeps it in front while it opens and removes it when it is left.
#include <memory>

#include "platform/Display.h"

namespace tarvoss {

struct Game;

inline constexpr const char* kHintGroupName = "GameHelp";

// The hint group while it is shown (it is a child of the stage), or nullptr: a battle that
// ends before the hints have faded removes it through this.
std::shared_ptr<tv::Group> hintOverlay(Game& g);

}  // namespace tarvoss
