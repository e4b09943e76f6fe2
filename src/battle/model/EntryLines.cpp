// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/EntryLines.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace tarvoss {

namespace {

constexpr int kMaxFinger = 63;

template <class T>
void appendNumber(std::string& out, T v) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}

std::optional<float> readPoint(const std::string& text) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<float> addDifference(float from, const std::string& text) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
    const float to = static_cast<float>(static_cast<double>(from) + d);
    if (!std::isfinite(to)) return std::nullopt;
    return to;
}

bool sameNumber(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The shortest text of the move from one coordinate to the next that reads back as exactly
// the next; nothing when no text does (a zero's sign, say).
std::optional<std::string> differenceText(float from, float to) {
    const double d = static_cast<double>(to) - static_cast<double>(from);
    char buf[40];
    if (d == std::trunc(d) && std::abs(d) < 1e7) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d));
        std::string text(buf, end);
        if (auto back = addDifference(from, text); back && sameNumber(*back, to)) return text;
    }
    for (int precision = 1; precision <= 17; ++precision) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, precision);
        if (ec != std::errc()) break;
        std::string text(buf, end);
        if (auto back = addDifference(from, text); back && sameNumber(*back, to)) return text;
    }
    return std::nullopt;
}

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

}  // namespace

void EntryWriter::beginLine(std::string& out, std::int64_t step) {
    appendNumber(out, step - last_);
    out.push_back(' ');
    last_ = step;
}

void EntryWriter::event(std::string& out, std::int64_t step, const tv::InputEvent& ev) {
    if (ev.kind == tv::InputEvent::Kind::Hover) return;
    const bool touch = ev.kind == tv::InputEvent::Kind::Touch;
    if (touch && path_ && path_->finger == ev.finger && ev.phase != tv::TouchPhase::Began && extend(step, ev)) {
        if (endsTouch(ev.phase)) close(out);
        return;
    }
    close(out);
    if (touch && (ev.phase == tv::TouchPhase::Began || ev.phase == tv::TouchPhase::Moved)) {
        path_ = Path{step, step, ev.finger, ev.phase == tv::TouchPhase::Began, ev.x, ev.y, ev.x, ev.y, {}, {}};
        return;
    }
    beginLine(out, step);
    tv::appendEventLine(out, ev);
    out.push_back('\n');
}

// Adds a move, or the touch's end, to the open line; false when its point has no exact
// difference from the one before.
bool EntryWriter::extend(std::int64_t step, const tv::InputEvent& ev) {
    Path& p = *path_;
    const bool ends = endsTouch(ev.phase);
    const bool samePoint = sameNumber(ev.x, p.lastX) && sameNumber(ev.y, p.lastY);
    std::string move;
    if (!ends || !samePoint) {
        auto dx = differenceText(p.lastX, ev.x), dy = differenceText(p.lastY, ev.y);
        if (!dx || !dy) return false;
        move = *dx + " " + *dy;
    }
    std::string& items = p.items;
    if (ends) items.append(ev.phase == tv::TouchPhase::Ended ? " ended" : " cancelled");
    if (step - p.lastStep != 1) items.append(" +").append(std::to_string(step - p.lastStep));
    if (!ends && move == p.lastMove) {
        items.append(" =");
    } else if (!move.empty()) {
        items.append(" ").append(move);
    }
    if (!ends) p.lastMove = std::move(move);
    p.lastStep = step;
    p.lastX = ev.x;
    p.lastY = ev.y;
    return true;
}

void EntryWriter::line(std::string& out, std::int64_t step, const std::string& text) {
    close(out);
    beginLine(out, step);
    out.append(text).push_back('\n');
}

void EntryWriter::entry(std::string& out, const RecordEntry& e) {
    switch (e.kind) {
        case RecordEntry::Kind::Event:
            if (auto ev = tv::eventFromLine(e.event)) event(out, e.step, *ev);
            else line(out, e.step, e.event);
            return;
        case RecordEntry::Kind::HandOver:
            line(out, e.step, "handover " + std::to_string(e.round) + " " + colourText(e.colour) + " " + e.hash);
            return;
        case RecordEntry::Kind::End: line(out, e.step, "end " + e.hash); return;
    }
}

void EntryWriter::close(std::string& out) {
    if (!path_) return;
    const Path p = std::move(*path_);
    path_.reset();
    beginLine(out, p.step);
    if (p.items.empty()) {
        tv::appendEventLine(out, touchEvent(p.began ? tv::TouchPhase::Began : tv::TouchPhase::Moved, p.finger, p.x, p.y));
    } else {
        out.append(p.began ? "touch stroke" : "touch moves");
        if (p.finger != 0) out.append(":").append(std::to_string(p.finger));
        out.push_back(' ');
        appendNumber(out, p.x);
        out.push_back(' ');
        appendNumber(out, p.y);
        out.append(p.items);
    }
    out.push_back('\n');
    last_ = p.lastStep;
}

// "stroke" or "moves", with ":FINGER" for a finger other than the first.
std::optional<int> fingerOf(const std::string& word, const char* kind) {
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

std::optional<std::vector<RecordEntry>> readTouchLine(const std::vector<std::string>& words, std::int64_t step) {
    if (words.size() < 5 || words[0] != "touch") return std::nullopt;
    const auto strokeFinger = fingerOf(words[1], "stroke"), movesFinger = fingerOf(words[1], "moves");
    if (!strokeFinger && !movesFinger) return std::nullopt;
    const int finger = strokeFinger ? *strokeFinger : *movesFinger;
    auto x = readPoint(words[2]), y = readPoint(words[3]);
    if (!x || !y) return std::nullopt;
    const bool began = strokeFinger.has_value();
    std::vector<RecordEntry> out{touchEntry(step, began ? tv::TouchPhase::Began : tv::TouchPhase::Moved, finger, *x, *y)};
    std::string dx, dy;  // the move before, for "="
    for (std::size_t i = 4; i < words.size();) {
        const bool ended = words[i] == "ended", cancelled = words[i] == "cancelled";
        if (ended || cancelled) ++i;
        std::int64_t gap = 1;
        if (i < words.size() && words[i][0] == '+' && !readGap(words[i++], &gap)) return std::nullopt;
        if (gap > kMaxRecordSteps) return std::nullopt;
        step += gap;
        if (ended || cancelled) {
            if (i + 2 == words.size()) {
                x = addDifference(*x, words[i]);
                y = addDifference(*y, words[i + 1]);
            } else if (i != words.size()) {
                return std::nullopt;
            }
            if (!x || !y) return std::nullopt;
            out.push_back(touchEntry(step, ended ? tv::TouchPhase::Ended : tv::TouchPhase::Cancelled, finger, *x, *y));
            return out;
        }
        if (i < words.size() && words[i] == "=" && !dx.empty()) {
            ++i;
        } else if (i + 1 < words.size()) {
            dx = words[i];
            dy = words[i + 1];
            i += 2;
        } else {
            return std::nullopt;
        }
        x = addDifference(*x, dx);
        y = addDifference(*y, dy);
        if (!x || !y) return std::nullopt;
        out.push_back(touchEntry(step, tv::TouchPhase::Moved, finger, *x, *y));
    }
    if (out.size() < 2) return std::nullopt;
    return out;
}

}  // namespace tarvoss
