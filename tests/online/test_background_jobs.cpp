// SPDX-License-Identifier: GPL-3.0-or-later
// The lobby's network work off the frame: answers come back on the thread that collects them,
// and a job still running when its owner goes is waited for, or left to finish by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "online/BackgroundJobs.h"

using tarvoss::online::BackgroundJobs;

namespace {

using namespace std::chrono;

// A job that takes as long as a connection to a server that is not there.
BackgroundJobs::Job slowJob(std::shared_ptr<std::atomic<bool>> finished) {
    return [finished]() -> BackgroundJobs::Done {
        std::this_thread::sleep_for(milliseconds(600));
        *finished = true;
        return [] {};
    };
}

long msToDestroy(std::unique_ptr<BackgroundJobs> jobs) {
    const auto begun = steady_clock::now();
    jobs.reset();
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now() - begun).count());
}

bool waitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 500 && !flag; ++i) std::this_thread::sleep_for(milliseconds(10));
    return flag;
}

}  // namespace

TEST(BackgroundJobs, AnswersComeBackInOrderOnTheCollectingThread) {
    BackgroundJobs jobs;
    std::vector<int> order;
    const auto here = std::this_thread::get_id();
    bool onThisThread = true;
    for (int i = 0; i < 3; ++i)
        jobs.run([&, i]() -> BackgroundJobs::Done {
            return [&, i] {
                order.push_back(i);
                onThisThread = onThisThread && std::this_thread::get_id() == here;
            };
        });
    for (int tries = 0; tries < 100 && jobs.busy(); ++tries) jobs.collect(50);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(onThisThread);
    EXPECT_FALSE(jobs.busy());
}

TEST(BackgroundJobs, AJobInHandIsLeftBehindOrWaitedForAsAsked) {
    for (auto atEnd : {BackgroundJobs::AtEnd::LeaveJobBehind, BackgroundJobs::AtEnd::WaitForJob}) {
        const bool leaves = atEnd == BackgroundJobs::AtEnd::LeaveJobBehind;
        auto finished = std::make_shared<std::atomic<bool>>(false);
        auto secondFinished = std::make_shared<std::atomic<bool>>(false);
        auto jobs = std::make_unique<BackgroundJobs>(atEnd);
        jobs->run(slowJob(finished));
        jobs->run(slowJob(secondFinished));  // never begun
        std::this_thread::sleep_for(milliseconds(50));  // the first is in hand
        const long took = msToDestroy(std::move(jobs));
        if (leaves) EXPECT_LT(took, 300) << "the owner waited for the job";
        else EXPECT_GE(took, 400) << "the owner did not wait for the job";
        EXPECT_TRUE(waitFor(*finished));  // the job in hand runs to its end either way
        std::this_thread::sleep_for(milliseconds(700));  // the second would be done by now
        EXPECT_FALSE(*secondFinished);  // the jobs not begun went with their owner
    }
}

// Every online battle owns jobs, and few ever give one: the thread comes with the first job.
TEST(BackgroundJobs, TheThreadStartsWithTheFirstJob) {
    const auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator{});
    };
    const auto before = threads();
    std::vector<std::unique_ptr<BackgroundJobs>> idle;
    for (int i = 0; i < 8; ++i) idle.push_back(std::make_unique<BackgroundJobs>(BackgroundJobs::AtEnd::LeaveJobBehind));
    EXPECT_EQ(threads(), before);
    idle.front()->run([]() -> BackgroundJobs::Done { return [] {}; });
    EXPECT_EQ(threads(), before + 1);
    EXPECT_EQ(idle.front()->collect(2000), 1);
    idle.clear();  // the idle ones go without a thread to end
}
