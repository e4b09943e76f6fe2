// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Touch, tap and key input. Touches go to the object that holds the focus for that finger,
// otherwise to the objects under the point from the top down until a handler takes them, and
// last to the runtime listeners. A touch that ends close to where it began is also a tap.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Display.h"

namespace tv {

struct KeyEvent {
    std::string keyName;  // one of kKeyNames: "back" for Escape, Backspace and the Android back key
    std::string phase;    // "down" or "up"
};
using KeyHandler = std::function<bool(const KeyEvent&)>;

// Every key name the game knows; a backend names its keys from this list, and the driver's
// `key` refuses any other name. "quit" is Ctrl+Q and the window's close button, "enter" either
// Enter key, the letters the keys of the same name.
inline constexpr std::string_view kKeyNames[] = {"back", "enter", "space", "tab", "left", "right", "up", "down",
                                                 "quit", "e",     "f",     "n",   "z",    "b",     "m",  "s"};
bool isKeyName(std::string_view name);

// The mouse wheel at a screen point: steps > 0 away from the player (zoom in), < 0 towards.
struct WheelEvent {
    float x = 0, y = 0;
    int steps = 0;
};
using WheelHandler = std::function<bool(const WheelEvent&)>;
// The pointer over a screen point with no button held.
struct HoverEvent {
    float x = 0, y = 0;
};
using HoverHandler = std::function<bool(const HoverEvent&)>;  // false lets the others hear it too
using ListenerId = std::uint64_t;

class Input {
public:
    explicit Input(Display& display) : display_(display) {}

    // Entry points for a backend, a script or a test. Points are screen points.
    void touch(TouchPhase phase, float x, float y, int finger = 0);
    void key(const std::string& keyName, const std::string& phase);
    void wheel(float x, float y, int steps);
    void hover(float x, float y);

    // Focus: every later event of this finger goes to obj only (nullptr releases).
    void setFocus(DisplayObject* obj, int finger = 0);
    DisplayObject* focus(int finger = 0) const;

    ListenerId addTouchListener(TouchHandler fn);  // runtime-wide, under every object
    ListenerId addTapListener(TapHandler fn);
    // Newest first; true stops the key. The release of a key goes only to the listener that
    // took its press (nobody, if that one has been removed meanwhile).
    ListenerId addKeyListener(KeyHandler fn);
    // Newest first; true stops the wheel.
    ListenerId addWheelListener(WheelHandler fn);
    // Oldest first; a listener that returns true keeps the hover from the later ones.
    ListenerId addHoverListener(HoverHandler fn);
    void removeListener(ListenerId id);

    // A tap: the touch ended within this many points of where it began.
    static constexpr float kTapSlop = 12;

private:
    struct FingerState {
        float xStart = 0, yStart = 0;
        std::weak_ptr<DisplayObject> focus;
        bool hasFocus = false;  // stays set when the focused object dies: the rest of the touch goes nowhere
        bool down = false;
    };
    bool deliverTouch(const TouchEvent& ev, const FingerState& state);
    void deliverTap(float x, float y);

    Display& display_;
    std::map<int, FingerState> fingers_;
    ListenerId nextId_ = 1;
    std::vector<std::pair<ListenerId, TouchHandler>> touchListeners_;
    std::vector<std::pair<ListenerId, TapHandler>> tapListeners_;
    std::vector<std::pair<ListenerId, KeyHandler>> keyListeners_;
    std::vector<std::pair<ListenerId, WheelHandler>> wheelListeners_;
    std::vector<std::pair<ListenerId, HoverHandler>> hoverListeners_;
    std::map<std::string, ListenerId> keyOwners_;  // who took the press of a key still held
};

// The objects under a screen point that have a handler of the given kind, topmost first.
std::vector<ObjectPtr> objectsAt(Group& root, Vec2 screenPoint, bool wantTouch, bool wantTap);

}  // namespace tv
