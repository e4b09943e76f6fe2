// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The human player's command modes: move mode (armed 0) and fire mode (armed 1), the
// human-turn handler set, unit cycling and the device keys during a human turn.

#include "platform/Input.h"

namespace tarvoss {

struct Game;
struct Unit;

// Attaches the human-turn handler set: one touch handler per commandable unit of the colour in
// turn (not its base, nor walls or cleared wrecks), chosen by mode and type; the status bar's
// controls; the camera drag; the frame handlers; the device keys; and the buy button while the
// colour in turn owns a live base. Attaching again replaces the set rather than doubling it.
void attachHumanHandlers(Game& g);
// Detaches exactly what the last attach attached and destroys the buy button it made; with
// nothing attached it does nothing.
void detachHumanHandlers(Game& g);
bool humanHandlersAttached(const Game& g);
// A unit the set gives a touch handler: of the colour in turn, not a base, not cleared away.
bool commandable(const Game& g, const Unit& u);

void tankArmed(Game& g);  // switches between move and fire mode
void nextTank(Game& g);   // shows the next unit of the colour in turn that may still act
bool onKeyEvent(Game& g, const tv::KeyEvent& ev);
// True while the mode button may not be used: a shot is in flight. Locking takes the mode
// button's tap handler off; unlocking puts it back if the human-turn set is attached.
bool armedButtonLocked(const Game& g);
void setArmedButtonLocked(Game& g, bool locked);

}  // namespace tarvoss
