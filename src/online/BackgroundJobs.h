// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Network work off the frame: jobs run one after another on a thread of their own, started with
// the first job and living as long as this object does (a private server started from a job
// stops when that thread ends, so it must be a thread that stays). A job hands back what is to be done with its
// result on the game's thread; collect() does that between frames.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tarvoss::online {

// Milliseconds of the machine's steady clock: the time of what lives outside the game's steps.
double wallClockMs();

class BackgroundJobs {
public:
    using Done = std::function<void()>;  // run on the game's thread
    using Job = std::function<Done()>;   // run on the jobs' thread

    // What becomes of a job still running when this goes. It is waited for (every network wait
    // is bounded), or left to finish on its own thread, its answer dropped there: then the
    // window never waits on a connection or a server starting, and every job given must own
    // what it uses (shared pointers, copies), never borrow from whoever gave it.
    enum class AtEnd { WaitForJob, LeaveJobBehind };

    explicit BackgroundJobs(AtEnd atEnd = AtEnd::WaitForJob);
    // Drops the jobs not begun; the one in hand goes as AtEnd says.
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    void run(Job job);
    // Runs what the finished jobs handed back, first waiting up to waitMs for one while any is
    // still running; how many were run.
    int collect(int waitMs);
    bool busy() const;

private:
    // What the jobs' thread shares with this object, and keeps when it is left behind.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake, finished;
        std::deque<Job> waiting;
        std::deque<Done> done;
        int running = 0;  // jobs given and not yet handed back
        bool inHand = false;  // the thread is running a job now
        bool stopping = false;
    };
    static void work(const std::shared_ptr<Shared>& shared);

    AtEnd atEnd_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace tarvoss::online
