// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes a fresh game whole: the screens' display records and the hooks through which the
// battle starts what lives above it. Every Game is wired once, right after it is made.

namespace tarvoss {

struct Game;

void wireGame(Game& g);

}  // namespace tarvoss
