// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/turns/HintLayer.h"

#include "game/Game.h"

namespace tarvoss {

// Searches only the stage's direct children; the kind is tested with the name because the static
// cast holds only for a group.
std::shared_ptr<tv::Group> hintOverlay(Game& g) {
    for (const auto& child : g.pf.display.stage().children())
        if (child->name == kHintGroupName && child->kind() == tv::DisplayKind::Group)
            return std::static_pointer_cast<tv::Group>(child);
    return nullptr;
}

}  // namespace tarvoss
