// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tv {

namespace {

// Collects the timings of drawn frames and condenses them into one line of text.
// FrameTimeLog::add() keeps each frame in memory and writes it to the file as it comes; finish()
// runs the kept frames through summarise() and describe(). With an empty path both do nothing.
constexpr double kBudgetMs = 1000.0 / 60.0;

double nearestRank(const std::vector<double>& sorted, double fraction) {
    // The list must be sorted and not empty. With 5 values, 0.5 gives ceil(2.5) = 3, the third
    // smallest, and 0.99 gives 5, the largest.
    std::size_t rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameTimeSummary summarise(const std::vector<FrameTime>& frames) {
    FrameTimeSummary s;
    s.frames = frames.size();
    if (frames.empty()) return s;
    std::vector<double> draws;
    draws.reserve(frames.size());
    for (const FrameTime& f : frames) {
        draws.push_back(f.shownMs());
        if (f.shownMs() > kBudgetMs) ++s.overBudget;
        // The steps count here but not in the budget test above, so a slow game step can lengthen
        // this figure alone.
        s.longestFrameMs = std::max(s.longestFrameMs, f.stepMs + f.shownMs());
    }
    std::sort(draws.begin(), draws.end());
    s.medianMs = nearestRank(draws, 0.5);
    s.p90Ms = nearestRank(draws, 0.9);
    s.p99Ms = nearestRank(draws, 0.99);
    s.longestMs = draws.back();
    return s;
}

std::string describe(const FrameTimeSummary& s) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame draw: %zu frames, median %.2f ms, p90 %.2f ms, p99 %.2f ms, longest %.2f ms, %zu over "
                  "16.7 ms; longest frame with its steps %.2f ms",
                  s.frames, s.medianMs, s.p90Ms, s.p99Ms, s.longestMs, s.overBudget, s.longestFrameMs);
    return line;
}

FrameTimeLog::FrameTimeLog(const std::string& path) : wanted_(!path.empty()) {
    if (!wanted_) return;
    out_.open(path, std::ios::trunc);
    if (out_) out_ << "# ms-since-open steps step-ms draw-ms present-ms\n";
}

void FrameTimeLog::add(const FrameTime& frame) {
    if (!wanted_) return;
    frames_.push_back(frame);
    // The frame is already kept, so the summary still covers it when the file can't be written.
    if (!out_) return;
    char line[128];
    std::snprintf(line, sizeof line, "%.1f %d %.3f %.3f %.3f\n", frame.atMs, frame.steps, frame.stepMs, frame.drawMs,
                  frame.presentMs);
    out_ << line;
}

std::string FrameTimeLog::finish() {
    // A second call returns an empty string and adds no second summary line.
    if (!wanted_ || finished_) return "";
    finished_ = true;
    std::string summary = describe(summarise(frames_));
    if (out_) out_ << "# " << summary << '\n' << std::flush;
    return summary;
}

}  // namespace tv
