// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <sstream>

namespace tv {

namespace {

// Routes touch, key, wheel, hover and typed text input to display objects and listeners, and
// converts events to and from lines of text. Except for text, which stops at the front listeners,
// an event is offered to those listeners, then to the diversion or the observer, and then
// delivered. State kept per finger links a touch's beginning to its focus, its end and its tap,
// and a table of key owners links a press to its release. Handlers may change the display or the
// listener lists while they run, so delivery works from snapshots and copies.
bool attachedToRoot(const DisplayObject& obj) {
    const DisplayObject* top = &obj;
    while (top->parent()) top = top->parent();
    return top->kind() == DisplayKind::Group && static_cast<const Group*>(top)->isRoot;
}

bool wants(const DisplayObject& obj, bool wantTouch, bool wantTap) {
    return (wantTouch && obj.onTouch) || (wantTap && obj.onTap);
}

// Walks a subtree top-down, carrying the transform, and collects the objects with a wanted
// handler that lie under the point. Returns whether anything shown in the subtree is hit,
// which is what makes a group hit.
bool collectHits(DisplayObject& obj, const Affine& parent, Vec2 point, bool wantTouch, bool wantTap,
                 std::vector<ObjectPtr>& out) {
    if (!obj.isVisible || obj.alpha <= 0) return false;
    // m maps the object's own coordinates to the screen, built up one level at a time from the
    // root.
    Affine m = obj.localTransform().then(parent);
    bool hit = false;
    if (obj.kind() == DisplayKind::Group) {
        const auto& kids = static_cast<Group&>(obj).children();
        // Later children lie on top, so they are visited first. The recursive call stands left of
        // the || so that it still runs after a hit; the other way round, objects beneath the first
        // hit would not be collected.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            hit = collectHits(**it, m, point, wantTouch, wantTap, out) || hit;
    } else if (std::fabs(m.a * m.d - m.b * m.c) >= 1e-12f) {
        // The point is brought back into the object's own space, so rotation and scale need no
        // case of their own. The determinant test above keeps out a transform squashed flat, which
        // has no inverse.
        hit = obj.localBounds().contains(m.inverse().apply(point));
    }
    // A group is added after its children, so a child's handler gets the event before its group's.
    // The list holds owning pointers, which keep the objects alive while handlers run.
    if (hit && wants(obj, wantTouch, wantTap))
        if (ObjectPtr self = obj.weak_from_this().lock()) out.push_back(std::move(self));
    return hit;
}

// The shortest text that reads back as the same number.
template <class T>
void appendNumber(std::string& out, T v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}

// The whole word must be used: "12x" stops at the x and is refused. from_chars also accepts "inf"
// and "nan", hence the finite test. *out may have been changed even when this returns false.
bool readNumber(const std::string& s, float* out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out);
}

bool readWhole(const std::string& s, int* out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool readFinger(const std::string& s, int* out) { return readWhole(s, out) && *out >= 0 && *out < 64; }

std::optional<TouchPhase> touchPhaseNamed(const std::string& name) {
    // Compares with phaseName, which the writer uses too, so both directions share one spelling.
    for (auto phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled})
        if (name == phaseName(phase)) return phase;
    return std::nullopt;
}

// A space inside a key name would split it into two words when the line is read back. The
// character is taken as unsigned because isgraph is undefined for negative values.
bool plainWord(const std::string& s) {
    return !s.empty() && s.size() <= 32 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isgraph(c) && c != '#'; });
}

struct EventWords {
    std::vector<std::string> w;
    explicit EventWords(const std::string& line) {
        std::istringstream in(line);
        for (std::string word; in >> word;) w.push_back(word);
    }
};

}  // namespace

std::optional<InputEvent> eventFromLine(const std::string& line) {
    // Binding a reference to a member of the temporary keeps the whole EventWords alive until the
    // function returns.
    const auto& w = EventWords(line).w;
    InputEvent ev;
    if (w.size() >= 4 && w.size() <= 5 && w[0] == "touch") {
        auto phase = touchPhaseNamed(w[1]);
        if (!phase || !readNumber(w[2], &ev.x) || !readNumber(w[3], &ev.y)) return std::nullopt;
        // Without a fifth word the finger stays 0, which is why the writer leaves it out for that
        // finger.
        if (w.size() == 5 && !readFinger(w[4], &ev.finger)) return std::nullopt;
        ev.phase = *phase;
        return ev;
    }
    if (w.size() == 3 && w[0] == "key" && plainWord(w[1]) && (w[2] == "down" || w[2] == "up")) {
        ev.kind = InputEvent::Kind::Key;
        ev.keyName = w[1];
        ev.keyPhase = w[2];
        return ev;
    }
    float rest = 0;
    // Zero steps is refused here just as wheel() ignores it.
    if (w.size() == 4 && w[0] == "wheel" && readNumber(w[1], &ev.x) && readNumber(w[2], &ev.y) &&
        readWhole(w[3], &ev.steps) && ev.steps != 0 && std::abs(ev.steps) <= 100) {
        ev.kind = InputEvent::Kind::Wheel;
        return ev;
    }
    // The last number must be readable, but its value is dropped: an InputEvent has no place for
    // it.
    if (w.size() == 4 && w[0] == "hover" && readNumber(w[1], &ev.x) && readNumber(w[2], &ev.y) &&
        readNumber(w[3], &rest)) {
        ev.kind = InputEvent::Kind::Hover;
        return ev;
    }
    return std::nullopt;
}

void appendEventLine(std::string& out, const InputEvent& ev) {
    if (ev.kind == InputEvent::Kind::Key) {
        out.append("key ").append(ev.keyName).append(" ").append(ev.keyPhase);
        return;
    }
    if (ev.kind != InputEvent::Kind::Touch) {
        out.append(ev.kind == InputEvent::Kind::Wheel ? "wheel " : "hover ");
        appendNumber(out, ev.x);
        out.push_back(' ');
        appendNumber(out, ev.y);
        out.push_back(' ');
        // A hover gets a plain 0 here, to make up the four words that eventFromLine requires.
        appendNumber(out, ev.kind == InputEvent::Kind::Wheel ? ev.steps : 0);
        return;
    }
    out.append("touch ").append(phaseName(ev.phase)).append(" ");
    appendNumber(out, ev.x);
    out.push_back(' ');
    appendNumber(out, ev.y);
    if (ev.finger != 0) {
        out.push_back(' ');
        appendNumber(out, ev.finger);
    }
}

std::string eventLine(const InputEvent& ev) {
    std::string out;
    appendEventLine(out, ev);
    return out;
}

// For example 10.3 * 16 = 164.8, which rounds to 165 and gives 10.3125.
float onPointerGrid(float v) { return std::round(v * kPointerGrid) / kPointerGrid; }

bool Input::isEventLine(const std::string& line) { return eventFromLine(line).has_value(); }

bool Input::play(const std::string& line) {
    auto ev = eventFromLine(line);
    if (ev) play(*ev);
    return ev.has_value();
}

void Input::play(const InputEvent& ev) {
    // The old value is put back at the end, so a handler that calls play() from inside play() does
    // not end the outer one's playing state.
    const bool was = playing_;
    playing_ = true;
    switch (ev.kind) {
        case InputEvent::Kind::Touch: touch(ev.phase, ev.x, ev.y, ev.finger); break;
        case InputEvent::Kind::Key: key(ev.keyName, ev.keyPhase); break;
        case InputEvent::Kind::Wheel: wheel(ev.x, ev.y, ev.steps); break;
        case InputEvent::Kind::Hover: hover(ev.x, ev.y); break;
        case InputEvent::Kind::Text: break;  // never recorded, so never played
    }
    playing_ = was;
}

bool Input::takenInFront(const InputEvent& ev) {
    if (!inFront()) return false;
    // Listeners are appended as they register, so the ids come oldest first and have to be
    // reversed.
    std::vector<ListenerId> newestFirst = idsOf(frontListeners_);
    std::reverse(newestFirst.begin(), newestFirst.end());
    return callListeners(frontListeners_, newestFirst, ev);
}

void Input::text(const std::string& utf8) {
    if (utf8.empty()) return;
    InputEvent ev;
    ev.kind = InputEvent::Kind::Text;
    ev.text = utf8;
    takenInFront(ev);  // typed text means nothing to anyone else
}

ListenerId Input::addFrontListener(FrontHandler fn) {
    // One counter serves every listener list, so an id is unique across them and removeListener
    // needs no kind.
    frontListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

bool Input::diverted(const InputEvent& ev) {
    if (diversion_ && !playing_) {
        // Runs a copy, since the handler may replace or clear the diversion while it runs.
        InputEventHandler fn = diversion_;
        fn(ev);
        return true;
    }
    if (observer_) observer_(ev);
    return false;
}

std::vector<ObjectPtr> objectsAt(Group& root, Vec2 screenPoint, bool wantTouch, bool wantTap) {
    std::vector<ObjectPtr> out;
    // The walk applies the root's own transform itself, so it starts from what lies above the
    // root.
    Affine above = root.parent() ? root.parent()->screenTransform() : Affine{};
    collectHits(root, above, screenPoint, wantTouch, wantTap, out);
    return out;
}

void Input::touch(TouchPhase phase, float x, float y, int finger) {
    // The event is put together only when somebody ahead of the normal delivery will look at it.
    if (noted() || inFront()) {
        InputEvent ev;
        ev.phase = phase;
        ev.x = x;
        ev.y = y;
        ev.finger = finger;
        if (takenInFront(ev) || diverted(ev)) return;
    }
    FingerState& st = fingers_[finger];
    if (phase == TouchPhase::Began) {
        // A new touch starts clean, which also drops a focus set before it began.
        st = FingerState{};
        st.xStart = x;
        st.yStart = y;
        st.down = true;
    } else if (!st.down) {
        // Starting from the current point avoids a stale one. down stays false, so this touch
        // cannot end as a tap.
        st.xStart = x;  // a touch whose beginning was never seen
        st.yStart = y;
    }
    bool wasDown = st.down;
    TouchEvent ev{phase, x, y, st.xStart, st.yStart, finger, nullptr};
    // A handler that calls setFocus here steers the finger's later events, not this one.
    deliverTouch(ev, st);

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        FingerState& after = fingers_[finger];  // map nodes are stable, but be plain about it
        after.down = false;
        after.focus.reset();  // a focus never outlives its touch
        after.hasFocus = false;
        // The distance is straight-line: from (100, 100) to (106, 108) is 10 points and a tap, to
        // (109, 112) is 15 and none. A cancelled touch makes no tap.
        if (phase == TouchPhase::Ended && wasDown && std::hypot(x - ev.xStart, y - ev.yStart) <= kTapSlop)
            deliverTap(x, y);
    }
}

bool Input::deliverTouch(const TouchEvent& ev, const FingerState& state) {
    TouchEvent e = ev;
    if (state.hasFocus) {
        ObjectPtr held = state.focus.lock();
        if (!held || !held->onTouch || !attachedToRoot(*held)) return false;  // its object is gone
        e.target = held.get();
        TouchHandler fn = held->onTouch;
        // The handler's answer is ignored: a focused touch goes no further either way.
        fn(e);
        return true;
    }
    // The list is fixed before the first handler runs, so each object is checked again just before
    // its turn.
    for (const ObjectPtr& obj : objectsAt(display_.stage(), {ev.x, ev.y}, true, false)) {
        if (!obj->onTouch || !obj->isShown()) continue;  // changed by an earlier handler
        e.target = obj.get();
        TouchHandler fn = obj->onTouch;
        if (fn(e)) return true;
    }
    e.target = nullptr;
    return callListenersInOrder(touchListeners_, spareIds_, e);
}

void Input::deliverTap(float x, float y) {
    TapEvent e{x, y, nullptr};
    // The hit test is made afresh at the end point, after the touch handlers have run, and focus
    // plays no part in it.
    for (const ObjectPtr& obj : objectsAt(display_.stage(), {x, y}, false, true)) {
        if (!obj->onTap || !obj->isShown()) continue;
        e.target = obj.get();
        TapHandler fn = obj->onTap;
        if (fn(e)) return;
    }
    e.target = nullptr;
    callListenersInOrder(tapListeners_, spareIds_, e);
}

void Input::key(const std::string& keyName, const std::string& phase) {
    if (noted() || inFront()) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Key;
        ev.keyName = keyName;
        ev.keyPhase = phase;
        if (takenInFront(ev) || diverted(ev)) return;
    }
    KeyEvent ev{keyName, phase};
    if (phase == "up") {
        auto owner = keyOwners_.find(keyName);
        if (owner != keyOwners_.end()) {
            // The release belongs to the listener that took the press: a press that closed a
            // screen can't have its release act again somewhere else. Gone listener, gone key.
            ListenerId id = owner->second;
            // Erased before the call, so a handler that sends keys itself finds this one already
            // released.
            keyOwners_.erase(owner);
            callListeners(keyListeners_, {id}, ev);
            return;
        }
    }
    // A release with no recorded owner comes here too and is offered like a press.
    std::vector<ListenerId> newestFirst = idsOf(keyListeners_);
    std::reverse(newestFirst.begin(), newestFirst.end());
    for (ListenerId id : newestFirst) {
        // Listeners are called one at a time to learn which of them took the key.
        if (!callListeners(keyListeners_, {id}, ev)) continue;
        if (phase == "down") keyOwners_[keyName] = id;
        return;
    }
}

bool isKeyName(std::string_view name) {
    return std::find(std::begin(kKeyNames), std::end(kKeyNames), name) != std::end(kKeyNames);
}

void Input::wheel(float x, float y, int steps) {
    if (steps == 0) return;
    if (noted() || inFront()) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Wheel;
        ev.x = x;
        ev.y = y;
        ev.steps = steps;
        if (takenInFront(ev) || diverted(ev)) return;
    }
    std::vector<ListenerId> newestFirst = idsOf(wheelListeners_);
    std::reverse(newestFirst.begin(), newestFirst.end());
    callListeners(wheelListeners_, newestFirst, WheelEvent{x, y, steps});
}

void Input::hover(float x, float y) {
    if (noted() || inFront()) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Hover;
        ev.x = x;
        ev.y = y;
        if (takenInFront(ev) || diverted(ev)) return;
    }
    // Every listener hears it: none returns true.
    callListenersInOrder(hoverListeners_, spareIds_, HoverEvent{x, y});
}

ListenerId Input::addWheelListener(WheelHandler fn) {
    wheelListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

ListenerId Input::addHoverListener(HoverHandler fn) {
    hoverListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void Input::setFocus(DisplayObject* obj, int finger) {
    FingerState& st = fingers_[finger];
    // A weak pointer, so holding the focus does not keep the object alive.
    st.focus = obj ? obj->weak_from_this() : std::weak_ptr<DisplayObject>{};
    st.hasFocus = obj != nullptr;
}

// Null means either no focus or a focused object that has died. The pointer returned owns nothing,
// so it must not be kept beyond the object's life.
DisplayObject* Input::focus(int finger) const {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return nullptr;
    return it->second.focus.lock().get();
}

ListenerId Input::addTouchListener(TouchHandler fn) {
    touchListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

ListenerId Input::addTapListener(TapHandler fn) {
    tapListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

ListenerId Input::addKeyListener(KeyHandler fn) {
    keyListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void Input::raiseKeyListener(ListenerId id) {
    auto it = std::find_if(keyListeners_.begin(), keyListeners_.end(), [id](const auto& l) { return l.first == id; });
    // Moves the one entry to the end and keeps the others in order: raising 2 in 1 2 3 4 gives 1 3
    // 4 2. An unknown id changes nothing.
    if (it != keyListeners_.end()) std::rotate(it, std::next(it), keyListeners_.end());
}

// keyOwners_ keeps its entry for a removed listener, and that is what lets key() swallow the
// release instead of offering it to others.
void Input::removeListener(ListenerId id) {
    auto byId = [id](const auto& l) { return l.first == id; };
    std::erase_if(touchListeners_, byId);
    std::erase_if(tapListeners_, byId);
    std::erase_if(keyListeners_, byId);
    std::erase_if(wheelListeners_, byId);
    std::erase_if(hoverListeners_, byId);
    std::erase_if(frontListeners_, byId);
}

}  // namespace tv
