// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BattleQueries.h"

namespace testing_support {

// Answers questions about a battle's unit records and views without changing them. The records are
// owned by the battle, so the pointers handed out are valid only as long as it keeps them.
std::vector<tarvoss::Unit*> unitsOf(const tarvoss::Game& g, std::string_view colour, std::string_view type) {
    std::vector<tarvoss::Unit*> out;
    for (const auto& u : g.battle.tankObjects)
        if (tarvoss::colourName(u->colour) == colour && (type.empty() || u->type == type)) out.push_back(u.get());
    return out;
}

::testing::AssertionResult idsArePositions(const tarvoss::Game& g) {
    const auto& units = g.battle.tankObjects;
    // Ids count from 1, so the loop includes size(). With three records, positions 1 to 3 must
    // hold ids 1 to 3, and tankId must be 4.
    for (int id = 1; id <= units.size(); ++id)
        if (!units[id] || units[id]->id != id)
            return ::testing::AssertionFailure() << "record " << id << " has id " << (units[id] ? units[id]->id : -1);
    if (g.battle.tankId != units.size() + 1)
        return ::testing::AssertionFailure() << "tankId " << g.battle.tankId << " with " << units.size() << " records";
    return ::testing::AssertionSuccess();
}

std::string pictureOf(const tv::ObjectPtr& view) {
    // A null view also ends in the empty string, since dynamic_cast of a null pointer gives null.
    if (auto* image = dynamic_cast<tv::Image*>(view.get())) return image->file;
    if (auto* sprite = dynamic_cast<tv::Sprite*>(view.get())) return sprite->sheet.file;
    return "";
}

}  // namespace testing_support
