// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Listeners.h"

#include <utility>

#include "game/Game.h"

namespace tarvoss {

namespace {

void countAttached(Game& g, int change) {
    g.app.activeListeners += change;
    g.print("activeListeners = " + std::to_string(g.app.activeListeners));
}

void takeOff(Game& g, ListenerHandle::Kind kind, std::uint64_t id) {
    switch (kind) {
        case ListenerHandle::Kind::Frame: g.pf.clock.removeFrameListener(id); break;
        case ListenerHandle::Kind::Collision: g.pf.physics.removeCollisionListener(id); break;
        case ListenerHandle::Kind::Key: g.pf.input.removeListener(id); break;
    }
}

}  // namespace

// The id must come from the service that kind names, since takeOff later picks the service by kind
// alone. onFrame, onCollision and onKeys pair the two.
ListenerHandle::ListenerHandle(Game& g, Kind kind, std::uint64_t id)
    : owner_(g.listenerOwner), kind_(kind), id_(id), attached_(true) {
    countAttached(g, +1);
}

ListenerHandle::ListenerHandle(ListenerHandle&& other) noexcept
    : owner_(std::move(other.owner_)),
      kind_(other.kind_),
      id_(other.id_),
      attached_(std::exchange(other.attached_, false)) {}

ListenerHandle& ListenerHandle::operator=(ListenerHandle&& other) noexcept {
    if (this == &other) return *this;
    // The handler held so far comes off before its id is overwritten, or nothing could remove it
    // later. Without the self-check above, assigning a handle to itself would detach its own
    // handler.
    reset();
    owner_ = std::move(other.owner_);
    kind_ = other.kind_;
    id_ = other.id_;
    attached_ = std::exchange(other.attached_, false);
    return *this;
}

void ListenerHandle::reset() {
    // The flag is cleared before anything else, so a second reset, or the destructor after one,
    // stops here.
    if (!std::exchange(attached_, false)) return;
    const std::shared_ptr<ListenerOwner> owner = owner_.lock();
    owner_.reset();
    // With the game gone there is neither a service to call nor a count to lower.
    if (!owner) return;
    takeOff(owner->g, kind_, id_);
    countAttached(owner->g, -1);
}

ListenerHandle onFrame(Game& g, std::function<void()> fn) {
    return {g, ListenerHandle::Kind::Frame, g.pf.clock.addFrameListener(std::move(fn))};
}

ListenerHandle onCollision(Game& g, tv::CollisionHandler fn) {
    return {g, ListenerHandle::Kind::Collision, g.pf.physics.addCollisionListener(std::move(fn))};
}

ListenerHandle onKeys(Game& g, tv::KeyHandler fn) {
    return {g, ListenerHandle::Kind::Key, g.pf.input.addKeyListener(std::move(fn))};
}

void attachTap(Game& g, tv::DisplayObject& obj, tv::TapHandler fn) {
    // Read before the assignment, because replacing a handler adds none: two attaches and one
    // detach count +1, 0 and -1, which ends where it began.
    bool had = static_cast<bool>(obj.onTap);
    obj.onTap = std::move(fn);
    if (!had) countAttached(g, +1);
}

void detachTap(Game& g, tv::DisplayObject& obj) {
    if (!obj.onTap) return;
    obj.onTap = nullptr;
    countAttached(g, -1);
}

void attachTouch(Game& g, tv::DisplayObject& obj, tv::TouchHandler fn) {
    // Touches are counted apart from taps, so an object with both adds two.
    bool had = static_cast<bool>(obj.onTouch);
    obj.onTouch = std::move(fn);
    if (!had) countAttached(g, +1);
}

void detachTouch(Game& g, tv::DisplayObject& obj) {
    if (!obj.onTouch) return;
    obj.onTouch = nullptr;
    countAttached(g, -1);
}

}  // namespace tarvoss
