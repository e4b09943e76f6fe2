// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language the game speaks: the one given by --lang for a run, else the one chosen on the
// options screen (kept in language.data), else the environment's.
#include <string>

#include "platform/Translation.h"

namespace tarvoss {

struct Game;

void chooseLanguage(Game& g);                  // at start-up, before the first screen
void setLanguage(Game& g, tv::Language language);  // its texts and pictures from now on
void nextLanguage(Game& g);                    // English, German, French in turn; saved
std::string languageCaption(const Game& g);    // "Language: English"

}  // namespace tarvoss
