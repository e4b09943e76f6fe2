// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/EntryLines.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>

namespace tarvoss {

namespace {

// Packs a run of touch events into one line of text and unpacks such a line into separate events.
// EntryWriter holds the latest touch open as a path: event() starts it, extend() adds points to
// its code, and close() writes it out. Any other entry closes the path first, which keeps lines in
// order, and close() must also follow the last entry or the open touch is never written. Lines
// start with the steps passed since the end of the line before, kept in last_. readTouchLine()
// takes the step already summed and replays the moves from the first point.
constexpr int kMaxFinger = 63;
// The moves are written in sixteenths of a screen point, the grid window points enter on.
constexpr double kUnitsPerPoint = 16;
static_assert(tv::kPointerGrid == kUnitsPerPoint, "a record's moves are sixteenths; another grid needs a new format");
// Far beyond any move on the screen, and well inside what a float and a double hold exactly.
constexpr std::int64_t kMaxUnits = std::int64_t{1} << 30;
// A digit's place here is its value: the low five bits carry data, and 32 added to them says
// another digit follows. '+' and '=' are not digits, which lets them mark gaps and repeats inside
// a code.
constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kDigitBits = 5, kMoreDigits = 32;

// Without a precision, to_chars writes the shortest text that reads back as the same value,
// whatever the locale, so a float survives the trip exactly.
template <class T>
void appendNumber(std::string& out, T v) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}

// The whole word must be a number. from_chars also accepts "inf" and "nan", hence the finite test.
std::optional<float> readPoint(const std::string& text) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Adds in double and rounds to float once. The writer's check and both readers share this step, so
// they arrive at the same bits.
std::optional<float> movedBy(float from, double d) {
    const float to = static_cast<float>(static_cast<double>(from) + d);
    if (!std::isfinite(to)) return std::nullopt;
    return to;
}

std::optional<float> addDifference(float from, const std::string& text) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
    return movedBy(from, d);
}

// Compares bits because == would call 0 and -0 equal, and the two are written differently.
bool sameNumber(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The move from one coordinate to the next in whole sixteenths, when adding it reads back as
// exactly the next; nothing otherwise (a point off the grid, a zero's sign).
std::optional<std::int64_t> unitsBetween(float from, float to) {
    // From 100 to 102.5 is 2.5 * 16 = 40 units. A NaN fails the first test below, since it differs
    // from itself, and an infinity fails the second.
    const double units = (static_cast<double>(to) - static_cast<double>(from)) * kUnitsPerPoint;
    if (units != std::trunc(units) || std::abs(units) > static_cast<double>(kMaxUnits)) return std::nullopt;
    auto back = movedBy(from, units / kUnitsPerPoint);
    if (!back || !sameNumber(*back, to)) return std::nullopt;
    return static_cast<std::int64_t>(units);
}

// Puts the sign in the lowest bit, then writes five bits at a time, lowest first. For -40, v is
// 81: the low bits 17 with 32 added give 'x', the remaining 2 gives 'C', so the text is "xC". Zero
// still writes one digit, "A".
void appendCoded(std::string& out, std::int64_t n) {
    std::uint64_t v = n < 0 ? (static_cast<std::uint64_t>(-n) << 1) | 1 : static_cast<std::uint64_t>(n) << 1;
    do {
        const std::uint64_t low = v & (kMoreDigits - 1);
        v >>= kDigitBits;
        out.push_back(kDigits[low | (v ? kMoreDigits : 0)]);
    } while (v);
}

// Reads one number of a code from `at`; nothing when it is damaged or out of range.
std::optional<std::int64_t> readCoded(const std::string& code, std::size_t& at) {
    std::uint64_t v = 0;
    // Takes at most eight digits, 40 bits, so the shift stays inside v. "xC" gives 17 + (2 << 5) =
    // 81, whose odd bit makes it -40. `at` ends just past the number, ready for the next one.
    for (int shift = 0; at < code.size() && shift <= 35; shift += kDigitBits) {
        const std::size_t digit = kDigits.find(code[at++]);
        if (digit == std::string_view::npos) return std::nullopt;
        v |= static_cast<std::uint64_t>(digit & (kMoreDigits - 1)) << shift;
        if (digit & kMoreDigits) continue;
        const std::int64_t size = static_cast<std::int64_t>(v >> 1);
        if (size > kMaxUnits || v == 1) return std::nullopt;  // v == 1 would be minus zero
        return (v & 1) ? -size : size;
    }
    return std::nullopt;
}

// At most eleven digits are let through, which always fit in 64 bits, so the conversion's result
// needs no check.
bool readGap(const std::string& word, std::int64_t* gap) {
    if (word.size() < 2 || word.size() > 12 || word[0] != '+') return false;
    for (std::size_t i = 1; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    std::from_chars(word.data() + 1, word.data() + word.size(), *gap);
    return true;
}

tv::InputEvent touchEvent(tv::TouchPhase phase, int finger, float x, float y) {
    tv::InputEvent ev;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    ev.finger = finger;
    return ev;
}

RecordEntry touchEntry(std::int64_t step, tv::TouchPhase phase, int finger, float x, float y) {
    RecordEntry e;
    e.step = step;
    e.event = tv::eventLine(touchEvent(phase, finger, x, y));
    return e;
}

bool endsTouch(tv::TouchPhase phase) { return phase == tv::TouchPhase::Ended || phase == tv::TouchPhase::Cancelled; }

std::optional<tv::TouchPhase> liftNamed(const std::string& word) {
    if (word == "ended") return tv::TouchPhase::Ended;
    if (word == "cancelled") return tv::TouchPhase::Cancelled;
    return std::nullopt;
}

// "stroke" or "moves", with ":FINGER" for a finger other than the first.
std::optional<int> fingerOf(const std::string& word, const char* kind) {
    // The first finger is spelled by the bare word alone: ":0" and leading zeros are refused,
    // which leaves one spelling for each finger.
    const std::string k = kind;
    if (word == k) return 0;
    if (word.size() < k.size() + 2 || word.compare(0, k.size() + 1, k + ":") != 0) return std::nullopt;
    int finger = -1;
    const char* first = word.data() + k.size() + 1;
    auto [end, ec] = std::from_chars(first, word.data() + word.size(), finger);
    if (ec != std::errc() || end != word.data() + word.size() || *first == '0' || finger < 1 || finger > kMaxFinger)
        return std::nullopt;
    return finger;
}

// A line being read: the touch's finger, its latest point and step, the events so far.
struct TouchLine {
    int finger;
    std::int64_t step;
    float x, y;
    std::vector<RecordEntry> events;
    // Records the touch as it stands, so step, x and y must be updated before the call.
    void add(tv::TouchPhase phase) { events.push_back(touchEntry(step, phase, finger, x, y)); }
};

// Format 2: the moves as decimal differences, a word each.
bool readDecimalMoves(const std::vector<std::string>& words, TouchLine& t) {
    std::string dx, dy;  // the move before, for "="
    // Starts after "touch", the kind and the first point. Each turn reads an optional lift word,
    // an optional "+gap", then the difference, in that order.
    for (std::size_t i = 4; i < words.size();) {
        const auto lift = liftNamed(words[i]);
        if (lift) ++i;
        std::int64_t gap = 1;
        if (i < words.size() && words[i][0] == '+' && !readGap(words[i++], &gap)) return false;
        if (gap > kMaxRecordSteps) return false;
        t.step += gap;
        if (lift) {
            // A lift with no difference happens at the latest point. It ends the line, so words
            // left over after it make the line invalid.
            std::optional<float> x = t.x, y = t.y;
            if (i + 2 == words.size()) {
                x = addDifference(t.x, words[i]);
                y = addDifference(t.y, words[i + 1]);
            } else if (i != words.size()) {
                return false;
            }
            if (!x || !y) return false;
            t.x = *x;
            t.y = *y;
            t.add(*lift);
            return true;
        }
        if (i < words.size() && words[i] == "=" && !dx.empty()) {
            ++i;
        } else if (i + 1 < words.size()) {
            dx = words[i];
            dy = words[i + 1];
            i += 2;
        } else {
            return false;
        }
        auto x = addDifference(t.x, dx), y = addDifference(t.y, dy);
        if (!x || !y) return false;
        t.x = *x;
        t.y = *y;
        t.add(tv::TouchPhase::Moved);
    }
    return true;
}

// Later formats: the points after the first in one word, and the lift's word after it.
bool readCodedMoves(const std::vector<std::string>& words, TouchLine& t) {
    if (words.size() > 6) return false;
    std::optional<tv::TouchPhase> lift;
    if (words.size() == 6 && !(lift = liftNamed(words[5]))) return false;
    const std::string& code = words[4];
    // The code holds the change in the move, not the move itself, so these sums carry the current
    // move. They start at zero as the writer's do, which makes the first change the whole first
    // move.
    std::int64_t moveX = 0, moveY = 0;
    for (std::size_t at = 0; at < code.size();) {
        std::int64_t gap = 1;
        if (code[at] == '+') {
            // Steps over the '+' before reading. A code that ends right after the gap fails below,
            // as readCoded finds no digit.
            auto g = readCoded(code, ++at);
            if (!g || *g < 0 || *g > kMaxRecordSteps) return false;
            gap = *g;
        }
        if (at < code.size() && code[at] == '=') {
            ++at;
        } else {
            auto cx = readCoded(code, at), cy = cx ? readCoded(code, at) : std::nullopt;
            if (!cy) return false;
            moveX += *cx;
            moveY += *cy;
            if (std::abs(moveX) > kMaxUnits || std::abs(moveY) > kMaxUnits) return false;
        }
        auto x = movedBy(t.x, static_cast<double>(moveX) / kUnitsPerPoint);
        auto y = movedBy(t.y, static_cast<double>(moveY) / kUnitsPerPoint);
        if (!x || !y) return false;
        t.step += gap;
        t.x = *x;
        t.y = *y;
        t.add(tv::TouchPhase::Moved);
    }
    if (t.events.size() < 2) return false;
    // The last coded point is the lift's own, so it replaces the move just added instead of
    // following it.
    if (lift) t.events.back() = touchEntry(t.step, *lift, t.finger, t.x, t.y);
    return true;
}

}  // namespace

void EntryWriter::beginLine(std::string& out, std::int64_t step) {
    appendNumber(out, step - last_);
    out.push_back(' ');
    last_ = step;
}

// Hover events are dropped before anything else and leave an open path open. A point that extend()
// refuses closes the path: a move then starts a new one, while a lift gets a line of its own.
void EntryWriter::event(std::string& out, std::int64_t step, const tv::InputEvent& ev) {
    if (ev.kind == tv::InputEvent::Kind::Hover) return;
    const bool touch = ev.kind == tv::InputEvent::Kind::Touch;
    if (touch && path_ && path_->finger == ev.finger && ev.phase != tv::TouchPhase::Began && extend(step, ev)) {
        if (endsTouch(ev.phase)) close(out);
        return;
    }
    close(out);
    if (touch && (ev.phase == tv::TouchPhase::Began || ev.phase == tv::TouchPhase::Moved)) {
        // Nothing reaches `out` yet; the line is written when the path closes. A path begun by a
        // move has no touch start and is later spelled "moves".
        path_ = Path{step, step, ev.finger, ev.phase == tv::TouchPhase::Began, ev.x, ev.y, ev.x, ev.y, 0, 0, {}, nullptr};
        return;
    }
    beginLine(out, step);
    tv::appendEventLine(out, ev);
    out.push_back('\n');
}

// Adds a move, or the touch's lift, to the open line; false when its point is no whole count
// of sixteenths from the one before.
bool EntryWriter::extend(std::int64_t step, const tv::InputEvent& ev) {
    // Both coordinates are checked before the path changes, so a refusal leaves it fit to be
    // closed as it was.
    Path& p = *path_;
    const auto dx = unitsBetween(p.lastX, ev.x), dy = unitsBetween(p.lastY, ev.y);
    if (!dx || !dy) return false;
    // A gap of one step is left out, as the reader assumes it. Two points in the same step give a
    // gap of 0, written "+A".
    if (step - p.lastStep != 1) {
        p.code.push_back('+');
        appendCoded(p.code, step - p.lastStep);
    }
    if (*dx == p.moveX && *dy == p.moveY) {
        p.code.push_back('=');
    } else {
        // With y still and x going 100, 102.5, 105.5, the moves are 40 and 48 units. The changes
        // 40 and 8 make the code "wCA" and then "QA".
        appendCoded(p.code, *dx - p.moveX);
        appendCoded(p.code, *dy - p.moveY);
    }
    if (endsTouch(ev.phase)) p.lift = ev.phase == tv::TouchPhase::Ended ? "ended" : "cancelled";
    p.moveX = *dx;
    p.moveY = *dy;
    p.lastStep = step;
    p.lastX = ev.x;
    p.lastY = ev.y;
    return true;
}

// The open touch must go out first, because close() sets the step this line counts from.
void EntryWriter::line(std::string& out, std::int64_t step, const std::string& text) {
    close(out);
    beginLine(out, step);
    out.append(text).push_back('\n');
}

void EntryWriter::entry(std::string& out, const RecordEntry& e) {
    switch (e.kind) {
        case RecordEntry::Kind::Event:
            // Event text that does not parse is kept word for word as a plain line.
            if (auto ev = tv::eventFromLine(e.event)) event(out, e.step, *ev);
            else line(out, e.step, e.event);
            return;
        case RecordEntry::Kind::HandOver:
            line(out, e.step, "handover " + std::to_string(e.round) + " " + colourText(e.colour) + " " + e.hash);
            return;
        case RecordEntry::Kind::End: line(out, e.step, "end " + e.hash); return;
    }
}

// Does nothing when no path is open, so callers need not ask first.
void EntryWriter::close(std::string& out) {
    if (!path_) return;
    const Path p = std::move(*path_);
    path_.reset();
    beginLine(out, p.step);
    // A lone point has no moves to pack and is written as an ordinary event line.
    if (p.code.empty()) {
        tv::appendEventLine(out, touchEvent(p.began ? tv::TouchPhase::Began : tv::TouchPhase::Moved, p.finger, p.x, p.y));
    } else {
        out.append(p.began ? "touch stroke" : "touch moves");
        if (p.finger != 0) out.append(":").append(std::to_string(p.finger));
        out.push_back(' ');
        appendNumber(out, p.x);
        out.push_back(' ');
        appendNumber(out, p.y);
        out.push_back(' ');
        out.append(p.code);
        if (p.lift) out.append(" ").append(p.lift);
    }
    out.push_back('\n');
    // The line covers steps up to its last point, so the next one counts from there: after a
    // stroke over steps 10 to 14, an entry at 15 starts with 1, not 5.
    last_ = p.lastStep;
}

// Gives nothing both for a line of another kind and for a damaged one; events read before the
// damage are discarded.
std::optional<std::vector<RecordEntry>> readTouchLine(const std::vector<std::string>& words, std::int64_t step,
                                                      int format) {
    if (words.size() < 5 || words[0] != "touch") return std::nullopt;
    const auto strokeFinger = fingerOf(words[1], "stroke"), movesFinger = fingerOf(words[1], "moves");
    if (!strokeFinger && !movesFinger) return std::nullopt;
    auto x = readPoint(words[2]), y = readPoint(words[3]);
    if (!x || !y) return std::nullopt;
    TouchLine t{strokeFinger ? *strokeFinger : *movesFinger, step, *x, *y, {}};
    t.add(strokeFinger ? tv::TouchPhase::Began : tv::TouchPhase::Moved);
    const bool read = format == 2 ? readDecimalMoves(words, t) : readCodedMoves(words, t);
    if (!read || t.events.size() < 2) return std::nullopt;
    return std::move(t.events);
}

}  // namespace tarvoss
