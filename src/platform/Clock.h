// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game time: a fixed step of 1/60 s counted in frames. One-shot timers, tweens and per-frame
// listeners all run from it, so a run is the same however fast the host goes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Display.h"
#include "platform/ListenerCalls.h"

namespace tv {

using TimerId = std::uint64_t;
using TweenId = std::uint64_t;
using FrameListenerId = std::uint64_t;

struct TweenSpec {
    double time = 500;  // ms
    double delay = 0;   // ms
    std::optional<float> x, y, alpha, xScale, yScale;
    std::function<void()> onComplete;  // runs once, when the tween reaches its end
};

class Clock {
public:
    static constexpr double kFrameMs = 1000.0 / 60.0;

    std::int64_t frame() const { return frame_; }
    double nowMs() const { return frame_ * kFrameMs; }

    // Fires once, in the first frame at least delayMs after now (a delay of 0: the next frame).
    TimerId performWithDelay(double delayMs, std::function<void()> fn);
    bool cancel(TimerId id);  // true if it was still pending
    bool isPending(TimerId id) const;
    std::size_t pendingTimers() const { return timers_.size(); }

    TweenId to(const ObjectPtr& obj, TweenSpec spec);
    bool cancelTween(TweenId id);
    void cancelTweensOf(const DisplayObject* obj);
    std::size_t activeTweens() const { return tweens_.size(); }

    FrameListenerId addFrameListener(std::function<void()> fn);
    void removeFrameListener(FrameListenerId id);
    std::size_t frameListeners() const { return frameListeners_.size(); }

    // Sets the frame counter; what is pending keeps its distance from now. A kept battle
    // opens on the step it first opened on.
    void moveTo(std::int64_t frame);

    // Called by the platform, in this order, once per frame.
    void beginFrame() { ++frame_; }
    void runTimers();
    void runTweens();
    void runFrameListeners();

private:
    struct Timer {
        std::int64_t dueFrame;
        std::function<void()> fn;
    };
    struct Tween {
        std::weak_ptr<DisplayObject> obj;
        TweenSpec spec;
        double startMs;
        bool started = false;
        float fromX = 0, fromY = 0, fromAlpha = 0, fromXScale = 0, fromYScale = 0;
    };
    std::int64_t frame_ = 0;
    std::uint64_t nextId_ = 1;
    std::map<TimerId, Timer> timers_;  // ids grow, so map order is creation order
    std::map<TweenId, Tween> tweens_;
    ListenerList<std::function<void()>> frameListeners_;
    std::vector<FrameListenerId> frameListenerIds_;  // room for a frame's snapshot of them
};

}  // namespace tv
