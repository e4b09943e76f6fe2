// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/StreamMessage.h"

#include <algorithm>
#include <sstream>

#include "battle/model/BattleState.h"
#include "net/EventEnvelope.h"
#include "net/LobbyGame.h"
#include "platform/Input.h"

namespace tarvoss::online {

namespace {

// The header's lines travel as one: its new lines become this, which no header line holds.
constexpr char kLineBreak = '~';
// A game with a turn limit says so ahead of the header, which starts with its format's name.
constexpr const char* kTurnLimitWord = "turnlimit=";

// "turnlimit=N " ahead of the header: N, and the header after it; 0 and all of it without.
int takeTurnLimit(std::string& text) {
    // The word's length is where the digits start. In "turnlimit=90 " plus a header that is 10 and
    // the space is at 12, so the digits are the two characters "90" and the header starts at 13.
    const std::size_t word = std::char_traits<char>::length(kTurnLimitWord);
    // Searching backwards from position 0 matches at the very start only, so the same word further
    // on in a header is left alone.
    if (text.rfind(kTurnLimitWord, 0) != 0) return 0;
    const std::size_t space = text.find(' ');
    int limit = -1;
    const std::string digits = text.substr(word, space == std::string::npos ? std::string::npos : space - word);
    // Three digits at most keep stoi from overflowing; "1000", an empty number or a stray letter
    // leaves limit at -1.
    if (!digits.empty() && digits.size() <= 3 && std::all_of(digits.begin(), digits.end(), ::isdigit))
        limit = std::stoi(digits);
    text = space == std::string::npos ? "" : text.substr(space + 1);
    // A written limit of 0 is refused with -1 as well: messageContent tells of no limit by leaving
    // the word out, and 0 is returned above for just that.
    return limit >= 1 && limit <= net::kMaxTurnLimitSeconds ? limit : -1;
}

// word is the index of the space that ends the first word; a space with nothing after it gives "".
std::string afterWord(const std::string& content, std::size_t word) {
    return content.size() > word + 1 ? content.substr(word + 1) : "";
}

// Takes 1 to 32 hexadecimal digits in either case; the length is not tied to one kind of hash.
bool isHash(const std::string& s) {
    return !s.empty() && s.size() <= 32 &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

StreamMessage message(StreamMessage::Kind kind, std::string text = "") {
    StreamMessage m;
    m.kind = kind;
    m.text = std::move(text);
    return m;
}

}  // namespace

StreamMessage openMessage(const std::string& header, int turnLimitSeconds) {
    StreamMessage m = message(StreamMessage::Kind::Open, header);
    m.turnLimitSeconds = turnLimitSeconds;
    return m;
}
StreamMessage inputMessage(const std::string& eventLine) { return message(StreamMessage::Kind::Input, eventLine); }
StreamMessage reachedMessage() { return message(StreamMessage::Kind::Reached); }
StreamMessage timeUpMessage(Colour colour) {
    StreamMessage m = message(StreamMessage::Kind::TimeUp);
    m.colour = colour;
    return m;
}

StreamMessage hashMessage(const RecordEntry& e) {
    // Any entry that is not an End becomes a hand-over, so callers must pass only entries of these
    // two kinds.
    StreamMessage m = message(e.kind == RecordEntry::Kind::End ? StreamMessage::Kind::End : StreamMessage::Kind::HandOver);
    m.round = e.round;
    m.colour = e.colour;
    m.hash = e.hash;
    return m;
}

std::string messageContent(const StreamMessage& m) {
    std::string out;
    switch (m.kind) {
        case StreamMessage::Kind::Open:
            // A header that already holds the mark would come back with a line break in its place,
            // so it is refused before anything is replaced.
            if (m.text.find(kLineBreak) != std::string::npos) return "";
            out = "open " +
                  (m.turnLimitSeconds > 0 ? kTurnLimitWord + std::to_string(m.turnLimitSeconds) + " " : "") + m.text;
            std::replace(out.begin(), out.end(), '\n', kLineBreak);
            break;
        case StreamMessage::Kind::Input: out = "input " + m.text; break;
        case StreamMessage::Kind::Reached: out = "reached"; break;
        case StreamMessage::Kind::HandOver:
            out = "handover " + std::to_string(m.round) + " " + colourText(m.colour) + " " + m.hash;
            break;
        case StreamMessage::Kind::End: out = "end " + m.hash; break;
        case StreamMessage::Kind::TimeUp: out = "timeup " + colourText(m.colour); break;
    }
    // An oversized message of any kind gives the same empty string as a header that can't travel,
    // so callers have one sign to test for.
    return out.size() <= net::kMaxContentBytes ? out : "";
}

std::optional<StreamMessage> parseMessage(const std::string& content) {
    StreamMessage m;
    const std::size_t space = content.find(' ');
    // Without a space, find gives npos and substr takes the whole content, which is how a bare
    // "reached" becomes the word.
    const std::string word = content.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : afterWord(content, space);
    if (word == "open" && !rest.empty()) {
        m.kind = StreamMessage::Kind::Open;
        m.text = rest;
        // Cuts the limit off m.text in place, so the test below sees the header alone: "open
        // turnlimit=90" leaves it empty and is refused.
        m.turnLimitSeconds = takeTurnLimit(m.text);
        if (m.turnLimitSeconds < 0 || m.text.empty()) return std::nullopt;
        std::replace(m.text.begin(), m.text.end(), kLineBreak, '\n');
        return m;
    }
    if (word == "timeup" && colourNamed(rest)) {
        m.kind = StreamMessage::Kind::TimeUp;
        m.colour = *colourNamed(rest);
        return m;
    }
    if (word == "input" && tv::Input::isEventLine(rest)) {
        m.kind = StreamMessage::Kind::Input;
        m.text = rest;
        return m;
    }
    if (word == "reached" && rest.empty()) {
        m.kind = StreamMessage::Kind::Reached;
        return m;
    }
    std::istringstream in(rest);
    std::string extra;
    if (word == "handover") {
        m.kind = StreamMessage::Kind::HandOver;
        std::string colour;
        // The read into extra has to fail: a fifth word after the hash refuses the whole message,
        // as do a negative round, an unknown colour or a malformed hash.
        if (in >> m.round >> colour >> m.hash && !(in >> extra) && m.round >= 0 && colourNamed(colour) &&
            isHash(m.hash)) {
            m.colour = *colourNamed(colour);
            return m;
        }
        return std::nullopt;
    }
    if (word == "end") {
        m.kind = StreamMessage::Kind::End;
        // A bad hash or a word too many falls through to the nullopt below, like an unknown first
        // word.
        if (in >> m.hash && !(in >> extra) && isHash(m.hash)) return m;
    }
    return std::nullopt;
}

std::optional<BattleRecord> openedRecord(const std::string& header) {
    // The check line is worked out here from the header itself, to give parseRecord a text that
    // ends with one.
    ParsedRecord parsed = parseRecord(header + checkLine(header));
    // An opening is only a battle's start, so a record that already has entries, or one for a
    // mission, is turned away like one that does not parse.
    if (!parsed.record || !parsed.record->entries.empty() || parsed.record->settings.mission) return std::nullopt;
    return parsed.record;
}

}  // namespace tarvoss::online
