// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/input/HandlerCount.h"

#include "game/Game.h"
#include "game/Listeners.h"

namespace tarvoss {

// Pairs each frame or key listener given to the platform with a call to listeners, "add" after
// attaching and "remove" after detaching, so that the two stay in step.
tv::FrameListenerId attachFrame(Game& g, std::function<void()> fn) {
    tv::FrameListenerId id = g.pf.clock.addFrameListener(std::move(fn));
    listeners(g, "add");
    return id;
}

void detachFrame(Game& g, tv::FrameListenerId& id) {
    if (id == 0) return;
    g.pf.clock.removeFrameListener(id);
    // Zeroed so that a second detach returns early and is not counted again.
    id = 0;
    listeners(g, "remove");
}

tv::ListenerId attachKeys(Game& g, tv::KeyHandler fn) {
    tv::ListenerId id = g.pf.input.addKeyListener(std::move(fn));
    listeners(g, "add");
    return id;
}

void detachKeys(Game& g, tv::ListenerId& id) {
    if (id == 0) return;
    g.pf.input.removeListener(id);
    id = 0;
    listeners(g, "remove");
}

}  // namespace tarvoss
