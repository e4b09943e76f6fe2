// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/Overlays.h"

#include "game/Game.h"
#include "screens/Screens.h"

namespace tarvoss {

namespace {

// Moves a layer to the last place among its parent's children, skipping the move when it is
// already there. The chat is raised first and the prompt second, so the prompt ends above it.
void bringToTop(tv::Group* layer) {
    if (layer && layer->parent() && layer->parent()->children().back().get() != layer) layer->toFront();
}

}  // namespace

void raiseOverlays(Game& g) {
    if (g.screens) bringToTop(g.screens->chat.group.get());
    QuitPromptScreen& prompt = g.app.quitPrompt;
    if (!prompt.group) return;
    bringToTop(prompt.group.get());
    g.pf.input.raiseKeyListener(prompt.keys);
}

}  // namespace tarvoss
