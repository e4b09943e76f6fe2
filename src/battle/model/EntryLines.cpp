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

tv::InputEvent moveEvent(int finger, float x, float y) {
    tv::InputEvent ev;
    ev.phase = tv::TouchPhase::Moved;
    ev.x = x;
    ev.y = y;
    ev.finger = finger;
    return ev;
}

RecordEntry moveEntry(std::int64_t step, int finger, float x, float y) {
    RecordEntry e;
    e.step = step;
    e.event = tv::eventLine(moveEvent(finger, x, y));
    return e;
}

}  // namespace

void EntryWriter::beginLine(std::string& out, std::int64_t step) {
    appendNumber(out, step - last_);
    out.push_back(' ');
    last_ = step;
}

void EntryWriter::event(std::string& out, std::int64_t step, const tv::InputEvent& ev) {
    if (ev.kind == tv::InputEvent::Kind::Hover) return;
    if (ev.kind != tv::InputEvent::Kind::Touch || ev.phase != tv::TouchPhase::Moved) {
        close(out);
        beginLine(out, step);
        tv::appendEventLine(out, ev);
        out.push_back('\n');
        return;
    }
    if (path_ && path_->finger == ev.finger) {
        auto dx = differenceText(path_->lastX, ev.x), dy = differenceText(path_->lastY, ev.y);
        if (dx && dy) {
            std::string& m = path_->moves;
            if (step - path_->lastStep != 1) m.append(" +").append(std::to_string(step - path_->lastStep));
            m.append(" ").append(*dx).append(" ").append(*dy);
            path_->lastStep = step;
            path_->lastX = ev.x;
            path_->lastY = ev.y;
            return;
        }
    }
    close(out);
    path_ = Path{step, step, ev.finger, ev.x, ev.y, ev.x, ev.y, {}};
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
            line(out, e.step, "handover " + std::to_string(e.round) + " " + e.colour + " " + e.hash);
            return;
        case RecordEntry::Kind::End: line(out, e.step, "end " + e.hash); return;
    }
}

void EntryWriter::close(std::string& out) {
    if (!path_) return;
    const Path p = std::move(*path_);
    path_.reset();
    beginLine(out, p.step);
    if (p.moves.empty()) {
        tv::appendEventLine(out, moveEvent(p.finger, p.x, p.y));
    } else {
        out.append("touch moves ").append(std::to_string(p.finger)).push_back(' ');
        appendNumber(out, p.x);
        out.push_back(' ');
        appendNumber(out, p.y);
        out.append(p.moves);
    }
    out.push_back('\n');
    last_ = p.lastStep;
}

std::optional<std::vector<RecordEntry>> readMovesLine(const std::vector<std::string>& words, std::int64_t step) {
    if (words.size() < 7 || words[0] != "touch" || words[1] != "moves") return std::nullopt;
    int finger = -1;
    auto [end, ec] = std::from_chars(words[2].data(), words[2].data() + words[2].size(), finger);
    if (ec != std::errc() || end != words[2].data() + words[2].size() || finger < 0 || finger > kMaxFinger)
        return std::nullopt;
    auto x = readPoint(words[3]), y = readPoint(words[4]);
    if (!x || !y) return std::nullopt;
    std::vector<RecordEntry> out{moveEntry(step, finger, *x, *y)};
    for (std::size_t i = 5; i < words.size(); i += 2) {
        std::int64_t gap = 1;
        if (words[i][0] == '+' && !readGap(words[i++], &gap)) return std::nullopt;
        if (i + 1 >= words.size()) return std::nullopt;
        x = addDifference(*x, words[i]);
        y = addDifference(*y, words[i + 1]);
        if (!x || !y || gap > kMaxRecordSteps) return std::nullopt;
        step += gap;
        out.push_back(moveEntry(step, finger, *x, *y));
    }
    return out;
}

}  // namespace tarvoss
