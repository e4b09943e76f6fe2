// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reader of the game's translation files (po/LANG.po): each entry's English text, its
// translation and whether a translator marked it fuzzy. Enough of the format for what msgfmt
// accepts from us: comments, flags, msgctxt-free entries of one msgid and one msgstr.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Marks a text for the catalogues where it is kept in a table and translated where it is drawn.
#define N_(english) english

namespace assetgen {

struct PoEntry {
    std::string msgid, msgstr;
    bool fuzzy = false;
};

// The entries after the header; an unreadable file gives none.
std::vector<PoEntry> readPo(const std::filesystem::path& file);

// English text -> translation, for the entries that have a translation that is not fuzzy.
class Words {
public:
    Words() = default;  // English: every text as it stands
    explicit Words(const std::filesystem::path& poFile);
    std::string operator()(const std::string& english) const;

private:
    std::map<std::string, std::string> translated_;
};

}  // namespace assetgen
