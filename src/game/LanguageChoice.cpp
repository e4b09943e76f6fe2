// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/LanguageChoice.h"

#include <iterator>

#include "game/Game.h"
#include "game/ValueFiles.h"

namespace tarvoss {

namespace {

// Each language by its own name, so that a player finds theirs whatever the game speaks now.
const char* ownName(tv::Language language) {
    switch (language) {
        case tv::Language::German: return "Deutsch";
        case tv::Language::French: return "Français";
        // English leaves the switch for the final return, which also gives any unlisted value a
        // name.
        case tv::Language::English: break;
    }
    return "English";
}

}  // namespace

void chooseLanguage(Game& g) {
    AppState& a = g.app;
    std::optional<tv::Language> saved = tv::languageOfLocale(loadValue(g, a.LanguageFile));
    // The run's language wins over the saved one, and the environment comes last. With --lang de
    // and a saved "fr" this gives German, and as nothing is written here, the next run without
    // --lang is French again.
    tv::Language chosen = a.languageForRun.value_or(saved.value_or(tv::languageFromEnvironment()));
    setLanguage(g, chosen);
}

void setLanguage(Game& g, tv::Language language) {
    g.app.language = language;
    tv::useLanguage(language, g.pf.catalogues);
    g.pf.assets.useLanguage(tv::languageCode(language));
}

void nextLanguage(Game& g) {
    const std::size_t now = static_cast<std::size_t>(g.app.language);
    // The remainder wraps the last language round to the first: with three, index 2 gives (2 + 1)
    // % 3 = 0. The enum's values must match their places in kLanguages for this to hold.
    const tv::Language next = tv::kLanguages[(now + 1) % std::size(tv::kLanguages)];
    setLanguage(g, next);
    g.print(std::string("language = ") + tv::languageCode(next));
    saveValue(g, g.app.LanguageFile, tv::languageCode(next));
}

std::string languageCaption(const Game& g) { return tv::tr("Language: %1", {ownName(g.app.language)}); }

}  // namespace tarvoss
