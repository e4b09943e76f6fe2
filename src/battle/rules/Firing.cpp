// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/rules/Firing.h"

#include "battle/model/Unit.h"

namespace tarvoss {

// Names are matched whole, so Tank15 gets Area but Tank15_ini Detonate; a type not listed, a new
// one included, falls through to Gun.
FireKind fireKindOf(const Unit& u) {
    const std::string& t = u.type;
    if (t == "Tank16" || t == "Tank11_ini" || t == "Tank15_ini" || t == "Tank19_ini") return FireKind::Detonate;
    if (t == "Tank12" || t == "Tank13" || t == "Tank14" || t == "Tank15" || t == "Tank17" || t == "Tank18" ||
        t == "Tank19")
        return FireKind::Area;
    return FireKind::Gun;
}

}  // namespace tarvoss
