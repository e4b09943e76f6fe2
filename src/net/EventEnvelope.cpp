// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/EventEnvelope.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "net/Sha256.h"

namespace tarvoss::net {

namespace {

// Turns an input event into the one line that is published, and a received line back into an
// event. Sealing puts the key in first, makes the code from it, and joins the fields with single
// spaces, the content last because it may hold spaces itself. Parsing stops at the first check
// that fails and gives its reason, and it fills an envelope only once every field has passed. The
// code is not compared there: a receiver calls authenticationCode on the parsed event and compares
// the result.
constexpr std::string_view kTag = "tarvoss-event";
constexpr std::size_t kCodeDigits = 64;

bool allOf(std::string_view text, bool (*ok)(char)) {
    for (char c : text)
        if (!ok(c)) return false;
    return true;
}

bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }
bool letter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }
bool hexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool printable(char c) { return c >= 0x20 && c <= 0x7e; }

// Gives nothing for "", "007" or "12a", while "0" passes. Thirteen digits are just enough to write
// kMaxStep and cannot overflow 64 bits, so the result of from_chars needs no check.
std::optional<std::uint64_t> count(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty() || text.size() > 13 || !allOf(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (text.size() > 1 && text[0] == '0') return std::nullopt;  // one spelling per number: the code covers it
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > kMaxStep) return std::nullopt;
    return value;
}

// The seven words before the content; the content is the rest of the line after one space.
bool splitFields(std::string_view text, std::vector<std::string_view>& words, std::string_view& rest) {
    // Two spaces in a row give an empty word, which the later field checks refuse. The words are
    // views into the caller's text and live only as long as it does.
    for (int i = 0; i < 7; ++i) {
        std::size_t space = text.find(' ');
        if (space == std::string_view::npos) return false;
        words.push_back(text.substr(0, space));
        text.remove_prefix(space + 1);
    }
    rest = text;
    return true;
}

ParsedEnvelope refused(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

bool validGameName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxGameNameBytes && allOf(name, nameChar);
}

std::string authenticationCode(const EventEnvelope& e) {
    // The newlines keep the fields apart: without them game "ab" with seat "c" would give the same
    // message as game "a" with seat "bc".
    std::string message = e.game + '\n' + e.seat + '\n' + std::to_string(e.step) + '\n' +
                          std::to_string(e.sequence) + '\n' + e.content;
    return toHex(hmacSha256(e.key, message));
}

std::string sealEnvelope(EventEnvelope e, const std::string& key) {
    // The key must be in place before the next line, because authenticationCode reads it from the
    // event.
    e.key = key;
    e.code = authenticationCode(e);
    return std::string(kTag) + ' ' + e.game + ' ' + e.seat + ' ' + std::to_string(e.step) + ' ' +
           std::to_string(e.sequence) + ' ' + e.key + ' ' + e.code + ' ' + e.content;
}

ParsedEnvelope parseEnvelope(std::string_view text) {
    if (text.size() > kMaxEnvelopeBytes) return refused("too large (" + std::to_string(text.size()) + " bytes)");
    // Runs before the split, so no field can hold a newline, a tab or a byte above 0x7e.
    if (!allOf(text, printable)) return refused("not one line of printable text");
    std::vector<std::string_view> w;
    std::string_view content;
    if (!splitFields(text, w, content) || w[0] != kTag) return refused("not an event");
    EventEnvelope e;
    if (!validGameName(w[1])) return refused("bad game name");
    if (w[2].empty() || w[2].size() > kMaxSeatNameBytes || !allOf(w[2], letter)) return refused("bad seat");
    auto step = count(w[3]);
    auto sequence = count(w[4]);
    if (!step) return refused("bad step");
    // Numbers start at 1; the gate uses 0 for a seat that has sent nothing yet.
    if (!sequence || *sequence == 0) return refused("bad sequence number");
    if (w[5].size() != kCodeDigits || !allOf(w[5], hexDigit)) return refused("bad key");
    if (w[6].size() != kCodeDigits || !allOf(w[6], hexDigit)) return refused("bad code");
    if (content.empty() || content.size() > kMaxContentBytes) return refused("content empty or too large");
    e.game = w[1];
    e.seat = w[2];
    e.step = *step;
    e.sequence = *sequence;
    e.key = w[5];
    e.code = w[6];
    e.content = content;
    return {std::move(e), ""};
}

}  // namespace tarvoss::net
