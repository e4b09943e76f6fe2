// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/FrameTimes.h"

using namespace tv;

namespace {

// Pins down the figures summarise() takes from a list of frames and the text FrameTimeLog writes
// to its file and hands back from finish(). Frames are built by hand as time, steps, step ms, draw
// ms and present ms. The helper here splits a wanted drawing time into draw and present parts, so
// 3 becomes 2.75 + 0.25, with 0.5 ms of steps on top.
std::vector<FrameTime> drawsOf(std::initializer_list<double> draws) {
    std::vector<FrameTime> frames;
    for (double d : draws) frames.push_back({0, 1, 0.5, d - 0.25, 0.25});
    return frames;
}

}  // namespace

// Nearest-rank percentiles: p99 of 100 frames is the 99th, not an average with the worst one.
TEST(FrameTimes, SummaryTakesNearestRanks) {
    std::vector<FrameTime> hundred;
    // Fed longest first, so the ranks must not depend on the order of arrival. Draw and present
    // add up to i; frame 7 also has 30 ms of steps, which do not put it over budget.
    for (int i = 100; i >= 1; --i) hundred.push_back({0, 2, i == 7 ? 30.0 : 0.0, i - 0.5, 0.5});
    FrameTimeSummary s = summarise(hundred);
    EXPECT_EQ(s.frames, 100u);
    EXPECT_DOUBLE_EQ(s.medianMs, 50);
    EXPECT_DOUBLE_EQ(s.p90Ms, 90);
    EXPECT_DOUBLE_EQ(s.p99Ms, 99);
    EXPECT_DOUBLE_EQ(s.longestMs, 100);
    EXPECT_EQ(s.overBudget, 84u);  // 17 .. 100 ms
    EXPECT_DOUBLE_EQ(s.longestFrameMs, 100);  // 100 ms of drawing beats 7 + 30 of steps

    FrameTimeSummary one = summarise(drawsOf({3}));
    EXPECT_DOUBLE_EQ(one.medianMs, 3);
    EXPECT_DOUBLE_EQ(one.p99Ms, 3);
    // The longest frame counts its steps too: 0.5 + 39.75 + 0.25.
    EXPECT_DOUBLE_EQ(summarise(drawsOf({1, 2, 40})).longestFrameMs, 40.5);
    EXPECT_EQ(summarise({}).frames, 0u);
}

TEST(FrameTimes, FileHasOneLinePerFrameAndEndsWithTheSummary) {
    auto path = std::filesystem::temp_directory_path() / ("tarvoss-frames-" + std::to_string(::getpid()));
    std::string summary;
    {
        // The inner block ends the log's life before the file is read back.
        FrameTimeLog log(path.string());
        ASSERT_TRUE(log.wanted() && log.ok());
        log.add({16.7, 1, 0.25, 2.5, 0.5});
        // 16 + 1 makes 17 ms, the one frame over 16.7; the first has only 3.
        log.add({33.4, 2, 0.5, 16, 1});
        summary = log.finish();
        EXPECT_EQ(log.finish(), "");  // once
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    EXPECT_EQ(text.str(), "# ms-since-open steps step-ms draw-ms present-ms\n16.7 1 0.250 2.500 0.500\n33.4 2 0.500 16.000 1.000\n# " +
                              summary + "\n");
    EXPECT_NE(summary.find("2 frames"), std::string::npos) << summary;
    EXPECT_NE(summary.find("1 over 16.7 ms"), std::string::npos) << summary;
}

TEST(FrameTimes, NoPathOrAnUnwritableOneRecordsNothingAndSaysSo) {
    FrameTimeLog none("");
    EXPECT_FALSE(none.wanted());
    none.add({0, 1, 1, 1, 1});
    EXPECT_EQ(none.finish(), "");

    FrameTimeLog bad("/nonexistent-folder/frames.txt");
    EXPECT_TRUE(bad.wanted());
    EXPECT_FALSE(bad.ok());
    bad.add({0, 1, 1, 1, 1});
    EXPECT_NE(bad.finish().find("1 frames"), std::string::npos);  // still summarised for the console
}
