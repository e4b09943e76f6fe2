// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work done one job after another on an SDL thread, whose error text and other thread-local
// state SDL frees when it ends (a thread SDL did not start would leave them behind). Waiting for
// a job waits only until that job is done, not for the ones queued after it.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace tv {

class DecodingThread {
public:
    using Ticket = std::uint64_t;

    explicit DecodingThread(const char* name) : name_(name) {}
    ~DecodingThread() { stop(); }
    DecodingThread(const DecodingThread&) = delete;
    DecodingThread& operator=(const DecodingThread&) = delete;

    // Queues the job; the thread starts with the first one. Where no thread can be started the
    // job is done here and now, so its result is never missing, only late.
    Ticket add(std::function<void()> job);
    // Returns once the job of this ticket is done (or dropped by stop).
    void waitFor(Ticket ticket);
    // Drops the jobs not begun (their captures destroyed unrun), finishes the one under way and
    // ends the thread; later jobs are done by whoever adds them.
    void stop();

private:
    void work();

    const char* name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    Ticket added_ = 0;  // tickets handed out: jobs are done in their order
    Ticket done_ = 0;
    bool stopping_ = false;
    SDL_Thread* thread_ = nullptr;
    bool noThread_ = false;  // none could be started, or it was stopped: jobs are done by whoever adds them
};

}  // namespace tv
