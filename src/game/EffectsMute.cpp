// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/EffectsMute.h"

#include <algorithm>

#include "game/Game.h"
#include "game/ValueFiles.h"

namespace tarvoss {

namespace {

void setEffectsVolume(Game& g, double volume) {
    g.app.fxVol = volume;
    // Both effect channels follow the field in the same call, and no file is written here.
    g.pf.audio.setVolume(1, static_cast<float>(volume));
    g.pf.audio.setVolume(2, static_cast<float>(volume));
    g.print("fxVol = " + formatValue(volume));
}

}  // namespace

void muteEffects(Game& g) {
    g.app.fxMuted = true;
    setEffectsVolume(g, 0);
}

void unmuteEffects(Game& g) {
    g.app.fxMuted = false;
    // The mute left the file alone, so the earlier volume is still there; a loaded 3 is held to
    // 1.5.
    setEffectsVolume(g, std::clamp(loadNumber(g, g.app.FxVolFile, 1), 0.0, 1.5));
}

}  // namespace tarvoss
