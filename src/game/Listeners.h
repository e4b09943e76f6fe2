// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every attach and detach of an event handler is counted, for the debug console: the count is
// app.activeListeners, and each change prints "activeListeners = N".
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Physics.h"

namespace tarvoss {

struct Game;

// The game as its listener handles reach it. The game owns it; a handle that outlives the game
// (a computer's shell is kept alive by its own handlers, which the platform drops last) finds
// it gone and detaches nothing.
struct ListenerOwner {
    Game& g;
};

// A counted frame, collision or key handler that takes itself off when the handle is reset,
// destroyed or assigned over. Move-only: a move hands the handler on, so it is taken off once.
class ListenerHandle {
public:
    enum class Kind : std::uint8_t { Frame, Collision, Key };

    ListenerHandle() = default;
    ListenerHandle(Game& g, Kind kind, std::uint64_t id);  // the handler is attached: counts one more
    ListenerHandle(ListenerHandle&& other) noexcept;
    ListenerHandle& operator=(ListenerHandle&& other) noexcept;
    ListenerHandle(const ListenerHandle&) = delete;
    ListenerHandle& operator=(const ListenerHandle&) = delete;
    ~ListenerHandle() { reset(); }

    void reset();  // takes the handler off and counts one fewer; an empty handle does nothing
    bool attached() const { return attached_; }

private:
    std::weak_ptr<ListenerOwner> owner_;
    Kind kind_ = Kind::Frame;
    std::uint64_t id_ = 0;
    bool attached_ = false;
};

ListenerHandle onFrame(Game& g, std::function<void()> fn);
ListenerHandle onCollision(Game& g, tv::CollisionHandler fn);
ListenerHandle onKeys(Game& g, tv::KeyHandler fn);

// Taps and touches live on their display object, which drops them with itself: these attach
// or detach one, counting it. Detaching an object that has no handler counts nothing, so a
// screen may detach twice safely.
void attachTap(Game& g, tv::DisplayObject& obj, tv::TapHandler fn);
void detachTap(Game& g, tv::DisplayObject& obj);
void attachTouch(Game& g, tv::DisplayObject& obj, tv::TouchHandler fn);
void detachTouch(Game& g, tv::DisplayObject& obj);

}  // namespace tarvoss
