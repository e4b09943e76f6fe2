// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long the window's frames take, for measuring play at a desktop's size: one line per
// drawn frame in a file, and a summary of the draw times (median, p90, p99, the longest and
// how many missed a 60 Hz frame) once the window closes.
#include <fstream>
#include <string>
#include <vector>

namespace tv {

struct FrameTime {
    double atMs = 0;    // since the window opened, when the frame began
    int steps = 0;      // game steps run before it was drawn
    double stepMs = 0;  // those steps
    double drawMs = 0;     // drawing the stage
    double presentMs = 0;  // handing the picture to the screen
    double shownMs() const { return drawMs + presentMs; }
};

struct FrameTimeSummary {
    std::size_t frames = 0;
    double medianMs = 0, p90Ms = 0, p99Ms = 0, longestMs = 0;  // of drawing and presenting
    std::size_t overBudget = 0;  // frames whose drawing alone took more than a 60 Hz frame
    double longestFrameMs = 0;   // steps and draw together: a stall the player sees
};

// Nearest-rank percentiles of the times to draw and present, as most frame-time tools give them.
FrameTimeSummary summarise(const std::vector<FrameTime>& frames);
std::string describe(const FrameTimeSummary& s);

class FrameTimeLog {
public:
    // An empty path records nothing. ok() is false when the file can't be written.
    explicit FrameTimeLog(const std::string& path);
    bool wanted() const { return wanted_; }
    bool ok() const { return out_.good(); }
    void add(const FrameTime& frame);
    // Writes the summary as the file's last line (a comment) and returns it.
    std::string finish();

private:
    bool wanted_ = false;
    bool finished_ = false;
    std::ofstream out_;
    std::vector<FrameTime> frames_;
};

}  // namespace tv
