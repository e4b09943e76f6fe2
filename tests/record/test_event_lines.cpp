// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of event reaches the observer as it arrived, and its line, played back, is the
// same event again: what a record keeps is what the game got.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "support/HeadlessGame.h"

namespace {

TEST(EventLines, EachKindOfEventReadsBackAsTheSameEvent) {
    testing_support::HeadlessGame game;
    tv::Input& input = game.pf().input;
    std::vector<std::string> seen;
    input.setObserver([&](const tv::InputEvent& ev) { seen.push_back(tv::eventLine(ev)); });
    input.touch(tv::TouchPhase::Began, 412.3457f, 233.1f);
    // One third has no exact float, so its line needs eight digits, 0.33333334, to read back as
    // the same number. Finger 2 is written at the end, while the touch above, given no finger, has
    // none in its line.
    input.touch(tv::TouchPhase::Moved, 1.0f / 3.0f, 480, 2);
    input.key("back", "down");
    input.wheel(400, 200, -3);
    input.hover(12.5f, 99);
    const std::vector<std::string> want{"touch began 412.3457 233.1", "touch moved 0.33333334 480 2", "key back down",
                                        "wheel 400 200 -3", "hover 12.5 99 0"};
    ASSERT_EQ(seen, want);
    // The observer is still set and hears played lines too, so without this the five lines from
    // above would stay in front of the five played ones.
    seen.clear();
    for (const auto& line : want) EXPECT_TRUE(input.play(line)) << line;
    EXPECT_EQ(seen, want);
    // Each line fails on one point: a missing y, an unknown phase or key state, a wheel that turns
    // by 0, a coordinate that is no finite number, or an unknown word.
    for (const char* bad : {"touch began 1", "touch sideways 1 2", "key back sideways", "wheel 1 2 0", "hover 1 x 0",
                            "touch began nan 2", "quit"})
        EXPECT_FALSE(tv::Input::isEventLine(bad)) << bad;
}

TEST(EventLines, ADiversionTakesTheMachinesEventsButNotThePlayedOnes) {
    testing_support::HeadlessGame game;
    tv::Input& input = game.pf().input;
    int diverted = 0, reached = 0;
    input.addKeyListener([&](const tv::KeyEvent&) { return ++reached, true; });
    // Stays set to the end, so the two counters differ only by the way an event comes in: key()
    // stops here before the listener, play() goes past it.
    input.setDiversion([&](const tv::InputEvent&) { ++diverted; });
    input.key("space", "down");
    EXPECT_EQ(diverted, 1);
    EXPECT_EQ(reached, 0);
    input.play("key space up");
    EXPECT_EQ(diverted, 1);
    EXPECT_EQ(reached, 1);
}

}  // namespace
