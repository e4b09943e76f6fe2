// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Translation.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <system_error>

// Chooses a language from the environment, finds the compiled catalogues near the executable and
// looks texts up through gettext. useLanguage has to run before tr can draw on those catalogues,
// and again for each change of language. What it sets belongs to the whole process: the message
// locale, the LANGUAGE variable and gettext's cache. Texts with values are translated first and
// filled in afterwards, so a translation may reorder its placeholders.
extern "C" int _nl_msg_cat_cntr;  // gettext's catalogue generation: raised, it forgets its cache

namespace tv {

namespace {

constexpr const char* kDomain = "tarvoss";

// gettext reads LANGUAGE only while the messages' locale is not plain "C"; C.UTF-8 is built
// into the C library, so the game needs no generated locale for its texts.
void useUtf8Messages() {
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) std::setlocale(LC_MESSAGES, "");
}

bool holdsCatalogues(const std::filesystem::path& dir) {
    std::error_code ec;
    // The German catalogue stands for the whole set; an error counts as not found.
    return std::filesystem::is_regular_file(dir / "de" / "LC_MESSAGES" / "tarvoss.mo", ec);
}

}  // namespace

const char* languageCode(Language language) {
    switch (language) {
        case Language::German: return "de";
        case Language::French: return "fr";
        case Language::English: break;
    }
    return "en";
}

std::optional<Language> languageOfLocale(std::string_view name) {
    // "de_DE.UTF-8" is cut to "de" and "C.UTF-8" to "C"; a name without separators stays whole.
    std::string_view code = name.substr(0, name.find_first_of("_-.@"));
    if (code == "C" || code == "POSIX") return Language::English;
    for (Language l : kLanguages)
        if (code == languageCode(l)) return l;
    return std::nullopt;
}

Language languageFromEnvironment(const EnvironmentLookup& lookup) {
    if (const char* list = lookup("LANGUAGE")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            std::string_view entry = rest.substr(0, rest.find(':'));
            // The last entry has no colon after it, so the extra one is capped: "fr" removes 2
            // characters, not 3.
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
            if (auto l = languageOfLocale(entry); l && !entry.empty()) return *l;
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable);
        // The first variable that is not empty decides, even if unrecognised: LC_ALL=it_IT with
        // LANG=de_DE gives English. In LANGUAGE, by contrast, "it:de" moves on to German.
        if (value && *value) return languageOfLocale(value).value_or(Language::English);
    }
    return Language::English;
}

Language languageFromEnvironment() {
    return languageFromEnvironment([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

std::filesystem::path locateCatalogues(const std::filesystem::path& executable) {
    std::error_code ec;
    const std::filesystem::path dir =
        std::filesystem::weakly_canonical(std::filesystem::absolute(executable, ec), ec).parent_path();
    const std::filesystem::path candidates[] = {dir / "locale", dir / ".." / "locale", dir / ".." / "share" / "locale"};
    for (const auto& c : candidates)
        if (holdsCatalogues(c)) return std::filesystem::weakly_canonical(c, ec);
    // With no catalogues found, the share/locale path is still returned, so callers get a path
    // either way.
    return candidates[2];
}

void useLanguage(Language language, const std::filesystem::path& catalogues) {
    useUtf8Messages();
    bindtextdomain(kDomain, catalogues.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");  // whatever the terminal's character set
    setenv("LANGUAGE", languageCode(language), 1);
    // Without this, texts already looked up could keep coming back in the previous language.
    ++_nl_msg_cat_cntr;
}

// gettext answers an empty string with the catalogue's header, so it is never asked.
std::string tr(const char* english) { return *english ? dgettext(kDomain, english) : std::string(); }

std::string tr(const std::string& english) { return tr(english.c_str()); }

std::string tr(const char* english, std::initializer_list<std::string> values) {
    return asWritten(tr(english).c_str(), values);
}

std::string asWritten(const char* english, std::initializer_list<std::string> values) {
    const std::string_view text = english;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%1" gives index 0. A character below '1' wraps to a huge index and a final '%' gets
        // values.size(), so both stay as written. "%2 of %1" with "5" and "3" becomes "3 of 5";
        // inserted values are not scanned again.
        std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : values.size();
        if (text[i] == '%' && n < values.size()) {
            out += values.begin()[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tv
