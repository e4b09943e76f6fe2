#pragma once

namespace tarvoss {

struct Game;

// The self-running help over a mock-up of a battle; returns where toggleFrom says.
void helpSetup(Game& g);

}  // namespace tarvoss
