// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/BackgroundJobs.h"

#include <chrono>

namespace tarvoss::online {

double wallClockMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

BackgroundJobs::BackgroundJobs(AtEnd atEnd) : atEnd_(atEnd), shared_(std::make_shared<Shared>()) {}

BackgroundJobs::~BackgroundJobs() {
    bool inHand = false;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
        shared_->waiting.clear();
        inHand = shared_->inHand;
    }
    shared_->wake.notify_all();
    if (!thread_.joinable()) return;  // never given a job
    // The thread holds the shared part: it finishes the job in hand and goes, nothing left of it.
    if (inHand && atEnd_ == AtEnd::LeaveJobBehind) thread_.detach();
    else thread_.join();
}

void BackgroundJobs::run(Job job) {
    // Started with the first job: most owners (an online battle that is not a waiting host's)
    // never give one.
    if (!thread_.joinable()) thread_ = std::thread([shared = shared_] { work(shared); });
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->waiting.push_back(std::move(job));
        ++shared_->running;
    }
    shared_->wake.notify_all();
}

bool BackgroundJobs::busy() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->running > 0;
}

int BackgroundJobs::collect(int waitMs) {
    Shared& s = *shared_;
    std::deque<Done> ready;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        if (s.done.empty() && s.running > 0 && waitMs > 0)
            s.finished.wait_for(lock, std::chrono::milliseconds(waitMs), [&s] { return !s.done.empty(); });
        ready.swap(s.done);
        s.running -= static_cast<int>(ready.size());
    }
    for (Done& d : ready)
        if (d) d();
    return static_cast<int>(ready.size());
}

void BackgroundJobs::work(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wake.wait(lock, [&s] { return s.stopping || !s.waiting.empty(); });
            if (s.stopping) return;
            job = std::move(s.waiting.front());
            s.waiting.pop_front();
            s.inHand = true;
        }
        Done done = job();
        job = nullptr;  // what it held goes here, on this thread, as its answer may
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.inHand = false;
            if (s.stopping) return;  // nobody will collect it: dropped with this thread
            s.done.push_back(std::move(done));
        }
        s.finished.notify_all();
    }
}

}  // namespace tarvoss::online
