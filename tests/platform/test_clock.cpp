// SPDX-License-Identifier: GPL-3.0-or-later
// Game time: timers, tweens, frame listeners and the fixed step of the platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Platform.h"

namespace {

using tv::Clock;

// Drives game time by hand and checks in which frame, and in what order, things happen. The first
// tests run a Clock alone: runFrame opens a frame, then lets timers, tweens and frame listeners
// have their turn, while callbacks note the frame or their name. The last ones go through a
// Platform in a temporary folder, where stepFrame runs one whole step and advance turns
// milliseconds into steps. Sixty frames make a second throughout.
std::shared_ptr<tv::Image> newImage() { return std::make_shared<tv::Image>("x.png", tv::Vec2{18, 18}); }

// beginFrame comes first because due times are measured against the frame it opens. The other
// passes keep the order of a platform step, which
// AFrameRunsPhysicsThenCollisionsTimersTweensAndListeners pins down.
void runFrame(Clock& clock) {
    clock.beginFrame();
    clock.runTimers();
    clock.runTweens();
    clock.runFrameListeners();
}

// --- timers ------------------------------------------------------------------------------------

TEST(ClockTimers, FireInTheFirstFrameAtOrPastTheirDelay) {
    struct Case {
        double delayMs;
        int frame;  // the frame it fires in, counted from its creation
    };
    // A frame lasts 1000 / 60, about 16.67 ms, and delays round up to whole frames: 17 ms needs a
    // second one, while 50 ms is exactly 3. Zero and negative delays still wait for the next
    // frame.
    for (Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{16, 1}, Case{17, 2}, Case{50, 3}, Case{1000, 60}}) {
        Clock clock;
        runFrame(clock);  // created part-way through a run, not at time 0
        int firedAt = -1;
        const auto created = clock.frame();
        clock.performWithDelay(c.delayMs, [&] { firedAt = static_cast<int>(clock.frame() - created); });
        // Ten frames more than the longest case needs; a timer firing twice would overwrite
        // firedAt and show up.
        for (int i = 0; i < 70; ++i) runFrame(clock);
        EXPECT_EQ(firedAt, c.frame) << "delay " << c.delayMs;
        EXPECT_EQ(clock.pendingTimers(), 0u);
    }
}

TEST(ClockTimers, RunByDueFrameThenByCreation) {
    Clock clock;
    std::vector<std::string> order;
    // Made first but due in frame 3, so going by creation alone would put it at the front.
    clock.performWithDelay(50, [&] { order.push_back("late"); });
    clock.performWithDelay(20, [&] { order.push_back("b"); });  // due frame 2
    clock.performWithDelay(0, [&] { order.push_back("first"); });
    clock.performWithDelay(30, [&] { order.push_back("c"); });  // also due frame 2, made after b
    // Both frames pass at once, as when the platform catches up: the earlier due still runs first.
    clock.beginFrame();
    clock.beginFrame();
    clock.beginFrame();
    // One pass fires everything due up to frame 3. The 20 and 30 ms timers tie on frame 2, and the
    // tie goes to the one made first.
    clock.runTimers();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "b", "c", "late"}));
}

TEST(ClockTimers, CancelledTimersNeverFire) {
    Clock clock;
    // The timers add 1 and 10, so the sum tells which of them fired.
    int fired = 0;
    tv::TimerId soon = clock.performWithDelay(0, [&] { fired += 1; });
    tv::TimerId later = clock.performWithDelay(100, [&] { fired += 10; });
    runFrame(clock);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(clock.cancel(soon));  // already fired
    EXPECT_TRUE(clock.isPending(later));
    EXPECT_TRUE(clock.cancel(later));
    EXPECT_FALSE(clock.isPending(later));
    for (int i = 0; i < 20; ++i) runFrame(clock);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST(ClockTimers, CancelFromAnEarlierTimerInTheSameFrame) {
    Clock clock;
    bool victimFired = false;
    // Captured by reference: the first timer is made before the victim's id is known and reads it
    // when it fires.
    tv::TimerId victim = 0;
    clock.performWithDelay(0, [&] { clock.cancel(victim); });
    victim = clock.performWithDelay(0, [&] { victimFired = true; });
    runFrame(clock);
    // A second frame shows that the victim was cancelled and not merely put off.
    runFrame(clock);
    EXPECT_FALSE(victimFired);
}

TEST(ClockTimers, ATimerMadeByATimerWaitsForTheNextFrame) {
    Clock clock;
    std::vector<std::int64_t> frames;
    // A named function that captures itself by reference, so that it can schedule itself again;
    // the variable has to outlive the frames run below.
    std::function<void()> again = [&] {
        frames.push_back(clock.frame());
        if (frames.size() < 3) clock.performWithDelay(0, again);
    };
    clock.performWithDelay(0, again);
    for (int i = 0; i < 5; ++i) runFrame(clock);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

// --- tweens ------------------------------------------------------------------------------------

TEST(ClockTweens, MoveLinearlyAndCompleteOnceWithTheFinalValues) {
    Clock clock;
    auto img = newImage();
    img->x = 100;
    img->alpha = 0;
    int completions = 0;
    float xAtCompletion = 0, alphaAtCompletion = 0;
    tv::TweenSpec spec;
    spec.time = 500;  // 30 frames
    spec.x = 400;
    spec.alpha = 1;
    spec.onComplete = [&] {
        ++completions;
        xAtCompletion = img->x;
        alphaAtCompletion = img->alpha;
    };
    clock.to(img, spec);
    for (int i = 0; i < 15; ++i) runFrame(clock);
    // Halfway, after 15 of 30 frames: 100 + 300 * 15 / 30 = 250.
    EXPECT_NEAR(img->x, 250, 0.01);
    EXPECT_NEAR(img->alpha, 0.5, 1e-4);
    EXPECT_EQ(img->y, 0);  // not named, not touched
    for (int i = 0; i < 14; ++i) runFrame(clock);
    // 29 frames have run, one short of the end.
    EXPECT_EQ(completions, 0);
    runFrame(clock);
    EXPECT_EQ(completions, 1);
    // Exact, unlike the halfway checks: the last step must land on the named values without
    // rounding, and before onComplete is called, since the copies were taken inside it.
    EXPECT_EQ(xAtCompletion, 400);
    EXPECT_EQ(alphaAtCompletion, 1);
    for (int i = 0; i < 30; ++i) runFrame(clock);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(clock.activeTweens(), 0u);
}

TEST(ClockTweens, ADelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    Clock clock;
    auto img = newImage();
    img->x = 0;
    tv::TweenSpec spec;
    spec.delay = 100;  // 6 frames
    spec.time = 100;
    spec.x = 100;
    bool done = false;
    spec.onComplete = [&] { done = true; };
    clock.to(img, spec);
    for (int i = 0; i < 3; ++i) runFrame(clock);
    EXPECT_EQ(img->x, 0);
    img->x = 50;  // moved during the delay
    for (int i = 0; i < 3; ++i) runFrame(clock);
    // Frame 6 ends the delay with no progress made yet, and the start value is taken here.
    EXPECT_NEAR(img->x, 50, 1e-3);  // the tween has just begun
    for (int i = 0; i < 3; ++i) runFrame(clock);
    // Three of the six frames: 50 + (100 - 50) * 3 / 6 = 75. A start value taken when the tween
    // was made would give 50.
    EXPECT_NEAR(img->x, 75, 1e-3);
    EXPECT_FALSE(done);
    for (int i = 0; i < 3; ++i) runFrame(clock);
    EXPECT_TRUE(done);
    EXPECT_EQ(img->x, 100);
}

TEST(ClockTweens, CancelledOrOrphanedTweensNeverComplete) {
    Clock clock;
    auto kept = newImage();
    auto dropped = newImage();
    int completions = 0;
    tv::TweenSpec spec;
    spec.time = 100;
    spec.x = 10;
    spec.onComplete = [&] { ++completions; };
    tv::TweenId cancelled = clock.to(kept, spec);
    clock.to(dropped, spec);
    auto other = newImage();
    clock.to(other, spec);
    // One of six frames runs first, so kept is on its way, neither at its start nor at 10, when
    // its tween is cancelled.
    runFrame(clock);
    EXPECT_TRUE(clock.cancelTween(cancelled));
    clock.cancelTweensOf(other.get());
    const float frozen = kept->x;
    // This drops the last owner, which works because the clock does not keep a tween's object
    // alive.
    dropped.reset();  // the object is gone: its tween goes quietly
    for (int i = 0; i < 20; ++i) runFrame(clock);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kept->x, frozen);
    EXPECT_EQ(clock.activeTweens(), 0u);
}

TEST(ClockTweens, ACompletionMayChainTheNextTween) {
    Clock clock;
    auto img = newImage();
    std::vector<std::int64_t> ends;
    tv::TweenSpec second;
    // With no time to run, it completes in the first tween pass that includes it.
    second.time = 0;
    second.alpha = 0;
    second.onComplete = [&] { ends.push_back(clock.frame()); };
    tv::TweenSpec first;
    first.time = 50;
    first.alpha = 0.5f;
    first.onComplete = [&] {
        ends.push_back(clock.frame());
        // Adds a tween while the tween pass is still running, so the clock must bear its list
        // growing at this point.
        clock.to(img, second);
    };
    clock.to(img, first);
    for (int i = 0; i < 10; ++i) runFrame(clock);
    EXPECT_EQ(ends, (std::vector<std::int64_t>{3, 4}));  // the chained one waits a frame
    EXPECT_EQ(img->alpha, 0);
}

// --- frame listeners ---------------------------------------------------------------------------

TEST(ClockFrameListeners, RunInOrderAndSurviveChangesDuringThePass) {
    Clock clock;
    std::vector<std::string> calls;
    // Filled in after the lambdas are made; they capture the ids by reference and read them during
    // the pass.
    tv::FrameListenerId b = 0, c = 0;
    clock.addFrameListener([&] {
        calls.push_back("a");
        if (clock.frame() == 1) clock.addFrameListener([&] { calls.push_back("new"); });
    });
    b = clock.addFrameListener([&] {
        calls.push_back("b");
        if (clock.frame() == 1) clock.removeFrameListener(c);
        if (clock.frame() == 2) clock.removeFrameListener(b);  // itself, while it runs
    });
    c = clock.addFrameListener([&] { calls.push_back("c"); });
    runFrame(clock);
    // In frame 1 the listener just added waits, and c, removed by b before its turn, is already
    // left out.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    runFrame(clock);
    // b removes itself in this frame but has logged its call first; the next frame is the first
    // without it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "new"}));
    calls.clear();
    runFrame(clock);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "new"}));
    EXPECT_EQ(clock.frameListeners(), 2u);
}

// --- the platform's step -----------------------------------------------------------------------

std::filesystem::path freshDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvoss-clock-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    // mkdtemp gives null on failure, and a path must not be built from a null pointer.
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

struct PlatformFixture : ::testing::Test {
    // Declared before pf, whose options read it; members are set up in the order of declaration.
    std::filesystem::path dir = freshDir();
    tv::Platform pf{tv::PlatformOptions{.assetsDir = dir, .dataDir = dir / "data"}};
    ~PlatformFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(PlatformFixture, AdvanceCarriesTheRemainderBetweenCalls) {
    for (int i = 0; i < 10; ++i) pf.advance(10);
    // One call brings less than a frame, so the rest has to be saved up: rounding each call down
    // would give no frames at all.
    EXPECT_EQ(pf.clock.frame(), 6);  // 100 ms: six frames, as one advance(100) would run
    pf.advance(100);
    EXPECT_EQ(pf.clock.frame(), 12);
    pf.advance(1000);
    EXPECT_EQ(pf.clock.frame(), 72);
    pf.stepFrame();  // a frame run by someone else counts
    pf.advance(50);
    // 72, one from stepFrame and three for the 50 ms: the extra frame is not taken off the time
    // given to advance.
    EXPECT_EQ(pf.clock.frame(), 76);
}

TEST_F(PlatformFixture, AFrameRunsPhysicsThenCollisionsTimersTweensAndListeners) {
    std::vector<std::string> order;
    auto a = newImage();
    auto b = newImage();
    b->x = 10;  // overlapping: they touch in the first step
    a->y = b->y = 100;
    pf.physics.addBody(a, {});
    pf.physics.addBody(b, {});
    pf.physics.addCollisionListener([&](const tv::Collision&) { order.push_back("collision"); });
    // Registered before the timer but expected after it, so the order found comes from the step
    // and not from registration.
    pf.clock.addFrameListener([&] { order.push_back("frame"); });
    pf.clock.performWithDelay(0, [&] { order.push_back("timer"); });
    tv::TweenSpec spec;
    // A tween without length completes in the very frame under test, like the timer without delay.
    spec.time = 0;
    spec.onComplete = [&] { order.push_back("tween"); };
    pf.clock.to(a, spec);
    pf.stepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"collision", "timer", "tween", "frame"}));
}

// Step watchers run on every step, held or paused ones too; those present when the step began
// run in order, one removed by an earlier one meanwhile does not, and one added starts next step.
TEST_F(PlatformFixture, StepWatchersSurviveChangesWhileTheyRun) {
    std::vector<std::string> calls;
    std::uint64_t b = 0, c = 0;
    pf.addStepWatcher([&] {
        calls.push_back("a");
        // Watchers run before the clock moves on, so the first step still reads frame 0, where a
        // frame listener would read 1.
        if (pf.clock.frame() == 0) pf.addStepWatcher([&] { calls.push_back("new"); });
    });
    b = pf.addStepWatcher([&] {
        calls.push_back("b");
        if (pf.clock.frame() == 0) pf.removeStepWatcher(c);
        if (pf.clock.frame() == 1) pf.removeStepWatcher(b);  // itself, while it runs
    });
    c = pf.addStepWatcher([&] { calls.push_back("c"); });
    pf.stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    pf.stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "new"}));
    calls.clear();
    pf.setPaused(true);
    pf.stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "new"}));
    // Three steps but two frames: the paused step called the watchers and left the clock where it
    // was.
    EXPECT_EQ(pf.clock.frame(), 2);
}

}  // namespace
