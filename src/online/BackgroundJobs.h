// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Network work off the frame: jobs run one after another on a thread of their own, which lives
// as long as this object does (a private server started from a job stops when that thread
// ends, so it must be a thread that stays). A job hands back what is to be done with its
// result on the game's thread; collect() does that between frames.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvoss::online {

// Milliseconds of the machine's steady clock: the time of what lives outside the game's steps.
double wallClockMs();

class BackgroundJobs {
public:
    using Done = std::function<void()>;  // run on the game's thread
    using Job = std::function<Done()>;   // run on the jobs' thread

    BackgroundJobs();
    // Waits for the job in hand (every network wait is bounded) and drops those not begun.
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    void run(Job job);
    // Runs what the finished jobs handed back, first waiting up to waitMs for one while any is
    // still running; how many were run.
    int collect(int waitMs);
    bool busy() const;

private:
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<Job> waiting_;
    std::deque<Done> done_;
    int running_ = 0;  // jobs given and not yet handed back
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tarvoss::online
