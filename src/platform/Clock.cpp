// SPDX-License-Identifier: GPL-3.0-or-later
// Timers, tweens and frame listeners, all counted in whole frames of game time.
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Frames from now until a delay has passed; never less than one, so nothing fires in the
// frame (or the pass) that created it.
std::int64_t framesUntil(double delayMs) {
    if (!(delayMs > 0)) return 1;  // also NaN
    double frames = std::ceil(delayMs * 60.0 / 1000.0 - 1e-9);
    frames = std::min(frames, 1e15);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(frames));
}

float lerp(float from, float to, double t) { return static_cast<float>(from + (to - from) * t); }

}  // namespace

TimerId Clock::performWithDelay(double delayMs, std::function<void()> fn) {
    TimerId id = nextId_++;
    timers_.emplace(id, Timer{frame_ + framesUntil(delayMs), std::move(fn)});
    return id;
}

bool Clock::cancel(TimerId id) { return timers_.erase(id) > 0; }

bool Clock::isPending(TimerId id) const { return timers_.count(id) > 0; }

void Clock::moveTo(std::int64_t frame) {
    const std::int64_t delta = frame - frame_;
    frame_ = frame;
    for (auto& entry : timers_) entry.second.dueFrame += delta;
    for (auto& entry : tweens_) entry.second.startMs += static_cast<double>(delta) * kFrameMs;
}

void Clock::runTimers() {
    std::vector<std::pair<std::int64_t, TimerId>> due;
    for (const auto& [id, timer] : timers_)
        if (timer.dueFrame <= frame_) due.emplace_back(timer.dueFrame, id);
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        auto it = timers_.find(entry.second);
        if (it == timers_.end()) continue;  // cancelled by an earlier callback
        auto fn = std::move(it->second.fn);
        timers_.erase(it);
        if (fn) fn();
    }
}

namespace {

template <class TweenT>
void captureStart(TweenT& tween, const DisplayObject& obj) {
    tween.fromX = obj.x;
    tween.fromY = obj.y;
    tween.fromAlpha = obj.alpha;
    tween.fromXScale = obj.xScale;
    tween.fromYScale = obj.yScale;
    tween.started = true;
}

template <class TweenT>
void applyProgress(const TweenT& tween, DisplayObject& obj, double t) {
    const TweenSpec& s = tween.spec;
    if (t >= 1) {
        if (s.x) obj.x = *s.x;
        if (s.y) obj.y = *s.y;
        if (s.alpha) obj.alpha = *s.alpha;
        if (s.xScale) obj.xScale = *s.xScale;
        if (s.yScale) obj.yScale = *s.yScale;
        return;
    }
    if (s.x) obj.x = lerp(tween.fromX, *s.x, t);
    if (s.y) obj.y = lerp(tween.fromY, *s.y, t);
    if (s.alpha) obj.alpha = lerp(tween.fromAlpha, *s.alpha, t);
    if (s.xScale) obj.xScale = lerp(tween.fromXScale, *s.xScale, t);
    if (s.yScale) obj.yScale = lerp(tween.fromYScale, *s.yScale, t);
}

}  // namespace

TweenId Clock::to(const ObjectPtr& obj, TweenSpec spec) {
    if (!obj) return 0;
    TweenId id = nextId_++;
    const double delay = spec.delay > 0 ? spec.delay : 0;
    Tween tween{obj, std::move(spec), nowMs() + delay};
    // Without a delay the tween starts now, from the values the object has now.
    if (delay == 0) captureStart(tween, *obj);
    tweens_.emplace(id, std::move(tween));
    return id;
}

bool Clock::cancelTween(TweenId id) { return tweens_.erase(id) > 0; }

void Clock::cancelTweensOf(const DisplayObject* obj) {
    std::erase_if(tweens_, [obj](const auto& entry) { return entry.second.obj.lock().get() == obj; });
}

void Clock::runTweens() {
    const TweenId firstNew = nextId_;  // tweens made during this pass wait for the next frame
    const double now = nowMs();
    for (auto it = tweens_.begin(); it != tweens_.end() && it->first < firstNew;) {
        const TweenId id = it->first;
        Tween& tween = it->second;
        auto obj = tween.obj.lock();
        if (!obj) {
            it = tweens_.erase(it);
            continue;
        }
        if (now + 1e-6 < tween.startMs) {
            ++it;
            continue;
        }
        if (!tween.started) captureStart(tween, *obj);
        const double time = tween.spec.time;
        double t = time > 0 ? (now - tween.startMs) / time : 1;
        if (t > 1 - 1e-9) t = 1;
        applyProgress(tween, *obj, t);
        if (t < 1) {
            ++it;
            continue;
        }
        auto done = std::move(tween.spec.onComplete);
        tweens_.erase(it);
        if (done) done();  // may add or cancel tweens: find our place again afterwards
        it = tweens_.upper_bound(id);
    }
}

FrameListenerId Clock::addFrameListener(std::function<void()> fn) {
    FrameListenerId id = nextId_++;
    frameListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Clock::removeFrameListener(FrameListenerId id) {
    std::erase_if(frameListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Clock::runFrameListeners() {
    // The listeners of this frame are those present when it began.
    callListenersInOrder(frameListeners_, frameListenerIds_);
}

}  // namespace tv
