// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Listeners.h"

#include "game/Game.h"

namespace tarvoss {

void listeners(Game& g, const std::string& action) {
    if (action == "add") {
        ++g.app.activeListeners;
    } else if (action == "remove") {
        --g.app.activeListeners;
    } else {
        return;
    }
    g.print("activeListeners = " + std::to_string(g.app.activeListeners));
}

void attachTap(Game& g, tv::DisplayObject& obj, tv::TapHandler fn) {
    bool had = static_cast<bool>(obj.onTap);
    obj.onTap = std::move(fn);
    if (!had) listeners(g, "add");
}

void detachTap(Game& g, tv::DisplayObject& obj) {
    if (!obj.onTap) return;
    obj.onTap = nullptr;
    listeners(g, "remove");
}

void attachTouch(Game& g, tv::DisplayObject& obj, tv::TouchHandler fn) {
    bool had = static_cast<bool>(obj.onTouch);
    obj.onTouch = std::move(fn);
    if (!had) listeners(g, "add");
}

void detachTouch(Game& g, tv::DisplayObject& obj) {
    if (!obj.onTouch) return;
    obj.onTouch = nullptr;
    listeners(g, "remove");
}

}  // namespace tarvoss
