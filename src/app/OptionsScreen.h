#pragma once

namespace tarvoss {

struct Game;

void optionsSetup(Game& g);  // the volumes of effects and music, and the credits

}  // namespace tarvoss
