// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What stays over every screen while it is up, lowest first: the chat, then the "Quit Tarvoss?"
// question, which also stays first to hear the keys.
namespace tarvoss {

struct Game;

// Brings each of them back on top where something was laid over it since: called once when a
// turn's cover opens over the battle, and by the chat at each step (screens change under it).
void raiseOverlays(Game& g);

}  // namespace tarvoss
