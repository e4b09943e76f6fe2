// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/SetupScreen.h"

#include <vector>

#include "game/Game.h"
#include "game/Listeners.h"

namespace tarvoss {

namespace {

// Closes a setup screen in two stages: taps stop at once, then a fade ends by removing the objects
// and opening what follows.
constexpr double kFadeMs = 500;

}  // namespace

void leaveSetupScreen(Game& g, const std::shared_ptr<tv::Group>& layer, std::function<void()> next) {
    if (!layer) return;
    // Collected first and detached afterwards, so no handler changes while the layer is being
    // walked.
    std::vector<tv::DisplayObject*> tappable;
    tv::forEachObject(*layer, [&](tv::DisplayObject& obj) {
        if (obj.onTap) tappable.push_back(&obj);
    });
    for (tv::DisplayObject* obj : tappable) detachTap(g, *obj);

    // The background stays on screen while the layer fades, so nothing flashes.
    auto quickScreen = g.pf.display.newImage("BuyBackground.png", g.app.centreX, g.app.centreY);
    quickScreen->toBack();

    tv::TweenSpec fade;
    fade.time = kFadeMs;
    fade.alpha = 0;
    // The callback shares ownership of both objects until the fade ends, and removes them before
    // next builds its screen.
    fade.onComplete = [layer, quickScreen, next = std::move(next)] {
        layer->removeSelf();
        quickScreen->removeSelf();
        if (next) next();
    };
    g.pf.clock.to(layer, std::move(fade));
}

}  // namespace tarvoss
