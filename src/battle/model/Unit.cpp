// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/Unit.h"

#include <any>

namespace tarvoss {

// A view holds its unit weakly: the unit owns the view, never the other way round.
Unit* unitOf(const tv::DisplayObject& view) {
    const auto* link = std::any_cast<std::weak_ptr<Unit>>(&view.user);
    if (!link) return nullptr;
    return link->lock().get();  // the list keeps the unit alive while the lock is dropped
}

void attachView(const UnitPtr& unit, const tv::ObjectPtr& view) {
    if (!unit || !view) return;
    unit->view = view;
    view->user = std::weak_ptr<Unit>(unit);
}

}  // namespace tarvoss
