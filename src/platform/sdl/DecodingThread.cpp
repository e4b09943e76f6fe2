// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/DecodingThread.h"

#include <utility>

namespace tv {

// Runs jobs in the order they were queued on one SDL thread, which the first add() starts. Tickets
// count up from 0 and done_ counts finished jobs, so a job is done once done_ exceeds its ticket:
// ticket 0 needs done_ to be 1. Jobs run with the mutex released, and one condition variable wakes
// both the worker and those in waitFor().
void DecodingThread::stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        noThread_ = true;
        // Swapped out so that the dropped jobs' captures are destroyed when this function returns,
        // not while the mutex is held.
        dropped.swap(queue_);
    }
    changed_.notify_all();
    if (thread_) SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
}

DecodingThread::Ticket DecodingThread::add(std::function<void()> job) {
    std::unique_lock<std::mutex> lock(mutex_);
    const Ticket ticket = added_++;
    if (!thread_ && !noThread_) {
        thread_ = SDL_CreateThread(
            [](void* self) {
                static_cast<DecodingThread*>(self)->work();
                return 0;
            },
            name_, this);
        noThread_ = thread_ == nullptr;
    }
    if (noThread_) {
        // The mutex is not recursive, so a job that itself called add() would deadlock if it ran
        // under the lock.
        lock.unlock();
        job();
        lock.lock();
        ++done_;
        return ticket;
    }
    queue_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
    return ticket;
}

void DecodingThread::waitFor(Ticket ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return done_ > ticket || stopping_; });
}

void DecodingThread::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        job();
        job = nullptr;  // what it holds goes before the job counts as done
        lock.lock();
        ++done_;
        changed_.notify_all();
    }
}

}  // namespace tv
