// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place the game asks gettext for the texts a player reads. The English texts are the
// message ids, so tr("Options Menu") is "Options Menu" in English and the catalogue's text in
// German or French. The debug console, the driver's answers and the dump never go through here.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

enum class Language { English, German, French };
inline constexpr Language kLanguages[] = {Language::English, Language::German, Language::French};

const char* languageCode(Language language);  // "en", "de", "fr"
// "de", "de_DE.UTF-8", "fr-CA", "C", "POSIX": the language a code or locale name stands for;
// nothing for a language the game has no texts in.
std::optional<Language> languageOfLocale(std::string_view name);

// What the environment asks for, in gettext's order: the first language of the LANGUAGE list
// the game speaks, else the first of LC_ALL, LC_MESSAGES and LANG that is set. English when
// they name none of the game's languages.
using EnvironmentLookup = std::function<const char*(const char*)>;
Language languageFromEnvironment(const EnvironmentLookup& lookup);
Language languageFromEnvironment();  // the process's own environment

// The folder of the compiled catalogues (LANG/LC_MESSAGES/tarvoss.mo), found from the
// executable like the pictures: locale/ beside it or one folder up (the build tree), else
// ../share/locale (an installed game).
std::filesystem::path locateCatalogues(const std::filesystem::path& executable);

// From now on every tr() answers in this language, from the catalogues in the folder. gettext
// keeps one choice for the whole process; a game that changes it changes it for all.
void useLanguage(Language language, const std::filesystem::path& catalogues);

}  // namespace tv

// Marks a text for the catalogues where it is kept in a table and translated where it is shown.
#define N_(english) english

namespace tv {

std::string tr(const char* english);
std::string tr(const std::string& english);
// The translation with %1, %2 ... replaced by the values, so that a language may order them
// as its sentences need: tr("Hit Points: %1/%2", {"3", "8"}).
std::string tr(const char* english, std::initializer_list<std::string> values);

// The English text with its placeholders filled: what the driver and the dump report of a
// text that the screen shows translated.
std::string asWritten(const char* english, std::initializer_list<std::string> values = {});
// How a composed text is worded: tr for the screen, asWritten for the dump.
using Wording = std::string (*)(const char* english, std::initializer_list<std::string> values);

}  // namespace tv
