// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/ScriptDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "driver/StateDump.h"
#include "platform/FileWrite.h"

namespace tarvoss {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Sane limits of a script's numbers: far beyond any battlefield, and a day of game time. A
// larger number is a mistake, and would give units positions of NaN or run for ever.
constexpr double kMaxPoint = 100000;             // screen points, coordinates and offsets alike
constexpr double kMaxWaitMs = 24.0 * 3600 * 1000;  // 24 hours
constexpr std::size_t kMaxLineBytes = 4096;        // a command is a few words

// A finite number from lo to hi; NaN, infinities and anything beyond are refused.
bool toNumber(const std::string& s, double lo, double hi, double* out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out) && *out >= lo && *out <= hi;
}

// A coordinate or an offset of the script.
bool toPoint(const std::string& s, float* out) {
    double v = 0;
    if (!toNumber(s, -kMaxPoint, kMaxPoint, &v)) return false;
    *out = static_cast<float>(v);
    return true;
}

const std::string kPointLimit = " (each within -100000 .. 100000)";

std::string keyList() {
    std::string list;
    for (std::string_view name : tv::kKeyNames) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

enum class LineRead { Line, End, TooLong };

// One line of the script without its line end. A line longer than any command (the endless
// zeros of a device, say) is refused rather than read for ever.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        if (line.size() >= kMaxLineBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

bool toInt(const std::string& s, int* out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

std::optional<tv::TouchPhase> phaseFrom(const std::string& name) {
    for (auto phase : {tv::TouchPhase::Began, tv::TouchPhase::Moved, tv::TouchPhase::Ended, tv::TouchPhase::Cancelled})
        if (name == tv::phaseName(phase)) return phase;
    return std::nullopt;
}

constexpr int kDragMoves = 8;

}  // namespace

ScriptDriver::ScriptDriver(Game& g, std::istream& in, std::ostream& out, std::ostream& err)
    : g_(g), in_(in), out_(out), err_(err), waitUntilMs_(g.pf.clock.nowMs()) {}

// A paused game passes no time: a wait then ends at once rather than never.
bool ScriptDriver::waiting() const { return !g_.pf.paused() && g_.pf.clock.nowMs() < waitUntilMs_ - 1e-6; }

bool ScriptDriver::beforeFrame() {
    if (done_ || g_.pf.quitRequested()) return false;
    // A resumed or replayed battle sets the clock back to the step it opened on: a wait goes on
    // for what was left of it.
    const std::int64_t frame = g_.pf.clock.frame();
    if (frame < lastFrame_) waitUntilMs_ -= static_cast<double>(lastFrame_ - frame) * tv::Clock::kFrameMs;
    lastFrame_ = frame;
    if (waiting()) return true;
    if (!frames_.empty()) {
        auto action = std::move(frames_.front());
        frames_.pop_front();
        action();
        return true;
    }
    std::string line;
    for (LineRead read; (read = readLine(in_, line)) != LineRead::End;) {
        ++lineNo_;
        if (read == LineRead::TooLong) {
            fail(lineNo_, line.substr(0, 20) + "...", "longer than " + std::to_string(kMaxLineBytes) + " characters");
            done_ = true;
            return false;
        }
        if (!execute(line, lineNo_)) {
            done_ = true;
            return false;
        }
        if (done_) return false;
        if (waiting() || !frames_.empty()) return beforeFrame();
    }
    done_ = true;
    return false;
}

bool ScriptDriver::fail(int lineNo, const std::string& line, const std::string& why, int status) {
    err_ << "line " << lineNo << ": " << line << ": " << why << std::endl;
    exitCode_ = status;
    return false;
}

bool ScriptDriver::tapNamed(const std::string& name, std::string* why) {
    auto* obj = findShownObject(g_, name);
    if (!obj) {
        *why = "no visible object named '" + name + "'";
        return false;
    }
    tv::Rect r = obj->screenBounds();
    float x = r.x + r.w / 2, y = r.y + r.h / 2;
    queueTouchPath(x, y, x, y, 0);
    return true;
}

void ScriptDriver::queueTouchPath(float x1, float y1, float x2, float y2, int moves) {
    tv::Input& input = g_.pf.input;
    later([&input, x1, y1] { input.touch(tv::TouchPhase::Began, x1, y1); });
    for (int i = 1; i <= moves; ++i) {
        float t = static_cast<float>(i) / moves;
        float x = x1 + (x2 - x1) * t, y = y1 + (y2 - y1) * t;
        later([&input, x, y] { input.touch(tv::TouchPhase::Moved, x, y); });
    }
    later([&input, x2, y2] { input.touch(tv::TouchPhase::Ended, x2, y2); });
}

bool ScriptDriver::execute(const std::string& line, int lineNo) {
    auto w = words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto args = [&](std::size_t n) { return w.size() == n + 1; };
    std::string why;
    float f[4];
    int id = 0;

    if (cmd == "wait" && args(1)) {
        double ms = 0;
        if (!toNumber(w[1], 0, kMaxWaitMs, &ms))
            return fail(lineNo, line, "wait takes milliseconds from 0 to 86400000 (24 hours)");
        // Waits in a row add up exactly; after frames spent on input, the wait starts from now.
        double now = g_.pf.clock.nowMs();
        double base = now - waitUntilMs_ < tv::Clock::kFrameMs ? waitUntilMs_ : now;
        waitUntilMs_ = base + ms;
    } else if (cmd == "tap" && args(1)) {
        if (!tapNamed(w[1], &why)) return fail(lineNo, line, why);
    } else if (cmd == "tapat" && args(2)) {
        if (!toPoint(w[1], &f[0]) || !toPoint(w[2], &f[1])) return fail(lineNo, line, "tapat takes X Y" + kPointLimit);
        queueTouchPath(f[0], f[1], f[0], f[1], 0);
    } else if (cmd == "touch" && args(3)) {
        auto phase = phaseFrom(w[1]);
        if (!phase || !toPoint(w[2], &f[0]) || !toPoint(w[3], &f[1]))
            return fail(lineNo, line, "touch takes began|moved|ended|cancelled X Y" + kPointLimit);
        tv::Input& input = g_.pf.input;
        float x = f[0], y = f[1];
        tv::TouchPhase p = *phase;
        later([&input, p, x, y] { input.touch(p, x, y); });
    } else if (cmd == "drag" && args(4)) {
        for (int i = 0; i < 4; ++i)
            if (!toPoint(w[i + 1], &f[i])) return fail(lineNo, line, "drag takes X1 Y1 X2 Y2" + kPointLimit);
        queueTouchPath(f[0], f[1], f[2], f[3], kDragMoves);
    } else if (cmd == "dragunit" && args(3)) {
        if (!toInt(w[1], &id) || !toPoint(w[2], &f[0]) || !toPoint(w[3], &f[1]))
            return fail(lineNo, line, "dragunit takes ID DX DY" + kPointLimit);
        auto at = unitScreenPoint(g_.battle, id);
        if (!at) return fail(lineNo, line, "no unit with id " + w[1]);
        queueTouchPath(at->x, at->y, at->x + f[0], at->y + f[1], kDragMoves);
    } else if ((cmd == "key" && args(2)) || (cmd == "touch" && args(4))) {
        // One event exactly as a battle's record holds it: a key's press or release alone, a
        // touch of another finger.
        const std::string event = line.substr(0, line.find('#'));
        if (!tv::Input::isEventLine(event)) return fail(lineNo, line, "not an event: key NAME down|up, touch PHASE X Y FINGER");
        if (cmd == "key" && !tv::isKeyName(w[1]))
            return fail(lineNo, line, "no key named '" + w[1] + "'; the keys are " + keyList(), 2);
        tv::Input& input = g_.pf.input;
        later([&input, event] { input.play(event); });
    } else if (cmd == "key" && args(1)) {
        if (!tv::isKeyName(w[1])) return fail(lineNo, line, "no key named '" + w[1] + "'; the keys are " + keyList(), 2);
        tv::Input& input = g_.pf.input;
        std::string name = w[1];
        later([&input, name] { input.key(name, "down"); });
        later([&input, name] { input.key(name, "up"); });
    } else if (cmd == "wheel" && args(3)) {
        if (!toPoint(w[1], &f[0]) || !toPoint(w[2], &f[1]) || !toInt(w[3], &id) || id == 0 || std::abs(id) > 100)
            return fail(lineNo, line, "wheel takes X Y STEPS (steps from -100 to 100, not 0)" + kPointLimit);
        tv::Input& input = g_.pf.input;
        float x = f[0], y = f[1];
        int steps = id;
        later([&input, x, y, steps] { input.wheel(x, y, steps); });
    } else if (cmd == "hover" && args(3)) {
        double ms = 0;
        if (!toPoint(w[1], &f[0]) || !toPoint(w[2], &f[1]) || !toNumber(w[3], 0, kMaxWaitMs, &ms))
            return fail(lineNo, line, "hover takes X Y MS" + kPointLimit + ", MS up to 86400000");
        tv::Input& input = g_.pf.input;
        float x = f[0], y = f[1];
        later([this, &input, x, y, ms] {
            input.hover(x, y);
            waitUntilMs_ = g_.pf.clock.nowMs() + ms;  // the pointer then rests there
        });
    } else if ((cmd == "chat" || cmd == "type") && w.size() >= 2) {
        // The rest of the line up to a comment, spaces inside kept: a chat line said at once, or
        // text typed on the keyboard.
        std::string text = line.substr(0, line.find('#'));
        text = text.substr(text.find(cmd) + cmd.size());
        text = text.substr(text.find_first_not_of(" \t"));
        text = text.substr(0, text.find_last_not_of(" \t\r") + 1);
        if (cmd == "type") {
            tv::Input& input = g_.pf.input;
            later([&input, text] { input.text(text); });
        } else {
            ChatBoard& board = g_.app.online.chat;
            if (!board.send) return fail(lineNo, line, "there is no chat here: it needs an online lobby or battle");
            later([this, text] {
                const std::string why = g_.app.online.chat.send ? g_.app.online.chat.send(text) : "the chat has gone";
                if (!why.empty()) g_.print("chat: not sent: " + why);
            });
        }
    } else if (cmd == "screenshot" && args(1)) {
        if (!g_.pf.screenshot(w[1], &why)) return fail(lineNo, line, "could not write '" + w[1] + "': " + why);
    } else if (cmd == "dump" && args(1)) {
        std::string json = dumpState(g_);
        if (w[1] == "-") {
            out_ << json << std::endl;
        } else if (!tv::writeWholeFile(w[1], json + "\n", &why)) {
            return fail(lineNo, line, "could not write '" + w[1] + "': " + why);
        }
    } else if (cmd == "hash" && args(0)) {
        out_ << stateHash(g_) << std::endl;
    } else if (cmd == "quit" && args(0)) {
        done_ = true;
    } else {
        return fail(lineNo, line, "unknown command or wrong number of arguments");
    }
    return true;
}

}  // namespace tarvoss
