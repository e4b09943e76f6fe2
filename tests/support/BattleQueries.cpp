// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BattleQueries.h"

namespace testing_support {

std::vector<tarvoss::Unit*> unitsOf(const tarvoss::Game& g, std::string_view colour, std::string_view type) {
    std::vector<tarvoss::Unit*> out;
    for (const auto& u : g.battle.tankObjects)
        if (u->colour == colour && (type.empty() || u->type == type)) out.push_back(u.get());
    return out;
}

std::string pictureOf(const tv::ObjectPtr& view) {
    if (auto* image = dynamic_cast<tv::Image*>(view.get())) return image->file;
    if (auto* sprite = dynamic_cast<tv::Sprite*>(view.get())) return sprite->sheet.file;
    return "";
}

}  // namespace testing_support
