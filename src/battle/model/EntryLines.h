// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry lines of a record in their compact form. Each line begins with its step as the
// steps since the line before (the battle's start step for the first), and a finger's touch
// from its beginning to its end shares one line:
//
//   3 touch stroke 412 233 gCgB=+AhBhC+IgBgB ended
//
// the first finger ("stroke:2" for finger 2) touched 412 233; then come its later points in
// one word, the moves (a move: from the point before to this one) in sixteenths of a screen
// point, each written as its change from the move before (the first from no move), so that a
// steady drag costs a letter or two a step. A point is "+G" (the steps since the point before,
// when they are not one), then the change of move across and down as two numbers, or "=" for
// no change. A number is written in digits of the alphabet A-Z a-z 0-9 - _ (0 to 63): the
// lowest five bits of each digit, least significant first, with 32 added while more digits
// follow; the first digit's lowest bit is the sign. Above, the moves are (2, 1) points, (2, 1)
// again, (1, -1) in the same step and (2, 0) four steps on; "ended" (or "cancelled") says the
// last point is the lift. Moves whose touch began on an earlier line are "touch moves X Y ..."
// ("moves:2" for finger 2). Each point reads back as exactly the number the game got: a point
// that no whole count of sixteenths reaches (a point a script gave, say) begins a new line.
//
// Format 2 wrote the moves as decimal differences in points, a word each: "touch stroke 412
// 233 2 1 = +0 1 -1 ended +4 2 0", "=" the same move again, "+N" a gap, and the lift after
// "ended" or "cancelled" with its own gap and move when it had one.
//
// Hovers are not written: the pointer resting somewhere only shows a tooltip or a unit's
// panel, which no battle state depends on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "battle/model/BattleRecord.h"

namespace tarvoss {

class EntryWriter {
public:
    explicit EntryWriter(std::int64_t lastStep) : last_(lastStep) {}

    void event(std::string& out, std::int64_t step, const tv::InputEvent& ev);
    // An event line this writer does not shorten, as it stands.
    void line(std::string& out, std::int64_t step, const std::string& text);
    void entry(std::string& out, const RecordEntry& e);
    // Writes out the moves still held back; call before the text is used.
    void close(std::string& out);
    std::int64_t lastStep() const { return last_; }

private:
    void beginLine(std::string& out, std::int64_t step);
    bool extend(std::int64_t step, const tv::InputEvent& ev);
    struct Path {
        std::int64_t step;  // of the first point
        std::int64_t lastStep;
        int finger;
        bool began;          // the first point is the touch's beginning
        float x, y;          // the first point
        float lastX, lastY;  // the latest
        std::int64_t moveX = 0, moveY = 0;  // the latest move, in sixteenths
        std::string code;    // the points after the first
        const char* lift = nullptr;  // "ended" or "cancelled" once the last point is the lift
    };
    std::optional<Path> path_;
    std::int64_t last_;
};

// The touch events of a "touch stroke" or "touch moves" line (the words after the step) of a
// record of the given format, each with its step, the first on `step`. Nothing when the line is
// damaged.
std::optional<std::vector<RecordEntry>> readTouchLine(const std::vector<std::string>& words, std::int64_t step,
                                                      int format);

}  // namespace tarvoss
