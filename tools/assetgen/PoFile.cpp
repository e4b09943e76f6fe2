// SPDX-License-Identifier: GPL-3.0-or-later
#include "PoFile.h"

#include <fstream>

namespace assetgen {

namespace {

// The text of one quoted po string, its C escapes undone.
std::string unquote(const std::string& line, std::size_t from) {
    std::string out;
    std::size_t open = line.find('"', from);
    if (open == std::string::npos) return out;
    for (std::size_t i = open + 1; i < line.size() && line[i] != '"'; ++i) {
        // A backslash that ends the line has nothing to escape and is kept as it is.
        if (line[i] != '\\' || i + 1 >= line.size()) {
            out += line[i];
            continue;
        }
        // Stepping past the escaped character here keeps an escaped quote from ending the loop.
        char c = line[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

}  // namespace

std::vector<PoEntry> readPo(const std::filesystem::path& file) {
    std::vector<PoEntry> entries;
    std::ifstream in(file);
    PoEntry entry;
    std::string* into = nullptr;
    // Stores the entry read so far and starts a blank one. An entry's end shows only when the next
    // begins, so this runs at a new flag line or msgid and once more at the end of the file.
    auto finish = [&] {
        if (into && !entry.msgid.empty()) entries.push_back(entry);  // the header has an empty msgid
        entry = PoEntry{};
        into = nullptr;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#,", 0) == 0) {
            // Flags stand before their msgid. Finishing only after a msgstr keeps a fuzzy mark
            // from being wiped by the msgid that follows it.
            if (into == &entry.msgstr) finish();
            if (line.find("fuzzy") != std::string::npos) entry.fuzzy = true;
        } else if (line.rfind("msgid ", 0) == 0) {
            if (into == &entry.msgstr) finish();
            entry.msgid = unquote(line, 5);
            into = &entry.msgid;
        } else if (line.rfind("msgstr ", 0) == 0) {
            entry.msgstr = unquote(line, 6);
            // Lines holding only a quoted string are appended through this pointer, which joins
            // texts split over several lines.
            into = &entry.msgstr;
        } else if (!line.empty() && line[0] == '"' && into) {
            *into += unquote(line, 0);
        }
    }
    finish();
    return entries;
}

Words::Words(const std::filesystem::path& poFile) {
    // If a msgid occurs twice, the later usable translation replaces the earlier one.
    for (const PoEntry& e : readPo(poFile))
        if (!e.fuzzy && !e.msgstr.empty()) translated_[e.msgid] = e.msgstr;
}

std::string Words::operator()(const std::string& english) const {
    auto it = translated_.find(english);
    return it == translated_.end() ? english : it->second;
}

}  // namespace assetgen
