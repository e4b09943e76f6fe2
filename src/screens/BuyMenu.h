// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Input.h"

namespace tarvoss {

struct Game;

void buyMenu(Game& g);  // opens the buy screen for the colour in turn
bool onKeyEvent_Buy(Game& g, const tv::KeyEvent& ev);

}  // namespace tarvoss
