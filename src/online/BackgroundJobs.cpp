// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/BackgroundJobs.h"

#include <chrono>

namespace tarvoss::online {

double wallClockMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

BackgroundJobs::BackgroundJobs() : thread_([this] { work(); }) {}

BackgroundJobs::~BackgroundJobs() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundJobs::run(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(job));
        ++running_;
    }
    wake_.notify_all();
}

bool BackgroundJobs::busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_ > 0;
}

int BackgroundJobs::collect(int waitMs) {
    std::deque<Done> ready;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (done_.empty() && running_ > 0 && waitMs > 0)
            finished_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !done_.empty(); });
        ready.swap(done_);
        running_ -= static_cast<int>(ready.size());
    }
    for (Done& d : ready)
        if (d) d();
    return static_cast<int>(ready.size());
}

void BackgroundJobs::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        Done done = job();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.push_back(std::move(done));
        }
        finished_.notify_all();
    }
}

}  // namespace tarvoss::online
