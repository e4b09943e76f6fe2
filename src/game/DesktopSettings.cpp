// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/DesktopSettings.h"

#include "game/Game.h"
#include "game/ValueFiles.h"

namespace tarvoss {

double onOffValue(const std::string& text, double fallback) {
    auto value = parseValue(text);
    // A number that parses but is neither 0 nor 1, such as 0.5 or 2, is refused too, so callers
    // can compare with 1 exactly.
    if (!value || (*value != 0 && *value != 1)) return fallback;
    return *value;
}

void loadDesktopSettings(Game& g) {
    AppState& a = g.app;
    a.fullscreen = onOffValue(loadValue(g, a.FullscreenFile), 0);
    a.computerTurnsShown = onOffValue(loadValue(g, a.ComputerTurnsFile), 0);
}

namespace {

void flip(Game& g, double& value, const std::string& file) {
    // Whatever is not exactly 1 becomes 1, so what is saved is a value onOffValue accepts.
    value = value == 1 ? 0 : 1;
    saveValue(g, file, formatValue(value));
}

}  // namespace

void toggleFullscreen(Game& g) {
    flip(g, g.app.fullscreen, g.app.FullscreenFile);
    // flip has already changed the field, so the platform receives the new state.
    g.pf.setFullscreen(g.app.fullscreen == 1);
}

void toggleComputerTurnsShown(Game& g) { flip(g, g.app.computerTurnsShown, g.app.ComputerTurnsFile); }

}  // namespace tarvoss
