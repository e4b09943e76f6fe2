// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry lines of a record in their compact form. Each line begins with its step as the
// steps since the line before (the battle's start step for the first), and a finger's touch
// from its beginning to its end shares one line:
//
//   3 touch stroke 412 233 2 1 = +0 1 -1 +4 2 0 ended
//
// the first finger touched 412 233 ("stroke:2" for finger 2), moved by (2, 1) a step later, by the same (=) a step later again,
// by (1, -1) in that same step (+0), by (2, 0) four steps on (+4), and was lifted a step later
// where it was ("ended", or "cancelled"; a lift elsewhere gives its difference too: "ended 3
// 0", "ended +2 3 0"). A gap of one step is not written. Moves whose touch began on an earlier
// line are "touch moves X Y ..." ("moves:2" for finger 2). Each point reads back as exactly the number the game
// got: a move is written as the shortest difference that does, or begins a new line when
// none does.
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
        std::string items;   // the text after the first point
        std::string lastMove;  // the latest move's difference, for "="
    };
    std::optional<Path> path_;
    std::int64_t last_;
};

// The touch events of a "touch stroke" or "touch moves" line (the words after the step), each
// with its step, the first on `step`. Nothing when the line is damaged.
std::optional<std::vector<RecordEntry>> readTouchLine(const std::vector<std::string>& words, std::int64_t step);

}  // namespace tarvoss
