// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Touch, tap and key input. Touches go to the object that holds the focus for that finger,
// otherwise to the objects under the point from the top down until a handler takes them, and
// last to the runtime listeners. A touch that ends close to where it began is also a tap.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Display.h"
#include "platform/ListenerCalls.h"

namespace tv {

struct KeyEvent {
    std::string keyName;  // one of kKeyNames: "back" for Escape, Backspace and the Android back key
    std::string phase;    // "down" or "up"
};
using KeyHandler = std::function<bool(const KeyEvent&)>;

// Every key name the game knows; a backend names its keys from this list, and the driver's
// `key` refuses any other name. "quit" is Ctrl+Q and the window's close button, "enter" either
// Enter key, the letters the keys of the same name; 1, 2, 4 and 8 set a replay's speed; "t"
// opens the chat line in an online battle. "erase" is Backspace while a line of text is being
// typed (otherwise Backspace is "back").
inline constexpr std::string_view kKeyNames[] = {"back", "enter", "space", "tab", "left", "right", "up", "down", "quit",
                                                 "e",    "f",     "n",     "z",   "b",    "m",     "s",  "1",    "2",
                                                 "4",    "8",     "t",     "erase"};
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

// A point from a window of another size than the screen's falls between screen points; it
// enters the game rounded to a sixteenth of a screen point. That is finer than a pixel of any
// window up to 13664 pixels wide, so no two pixels become one, and the game and its record see
// the same number, which the record writes as a whole count of sixteenths.
inline constexpr float kPointerGrid = 16;
float onPointerGrid(float v);

// One event as it reaches an entry point. Every entry point reports its events in this form,
// so whatever kind of event the machine gives is kept by the same path; a new kind adds its
// fields here and its words to eventLine and play.
struct InputEvent {
    // Text is what the keyboard typed (a letter, a pasted word): it goes only to the front
    // listeners, never to the game's own, and is never recorded.
    enum class Kind : std::uint8_t { Touch, Key, Wheel, Hover, Text };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;  // a touch's
    float x = 0, y = 0;  // a touch's, a wheel's or a hover's point
    int finger = 0;      // a touch's
    int steps = 0;       // a wheel's
    std::string keyName;  // a key's, and "down" or "up"
    std::string keyPhase;
    std::string text;  // typed text, UTF-8
};
using InputEventHandler = std::function<void(const InputEvent&)>;
// True takes the event: nothing after it sees it.
using FrontHandler = std::function<bool(const InputEvent&)>;

// An event as a line of the script driver's language: "touch began 120 80", "touch moved
// 130.5 80 1" (a finger other than the first), "key back down", "wheel 400 200 -1", "hover
// 300 120 0" (the driver's hover, resting no time). Numbers read back exactly.
std::string eventLine(const InputEvent& ev);
// Appends the line to out, without a new line: the cheap form, for long records.
void appendEventLine(std::string& out, const InputEvent& ev);
// The event an event line describes; nothing when the line is no event.
std::optional<InputEvent> eventFromLine(const std::string& line);

class Input {
public:
    explicit Input(Display& display) : display_(display) {}

    // Entry points for a backend, a script or a test. Points are screen points.
    void touch(TouchPhase phase, float x, float y, int finger = 0);
    void key(const std::string& keyName, const std::string& phase);
    void wheel(float x, float y, int steps);
    void hover(float x, float y);
    void text(const std::string& utf8);

    // Front listeners see every event from the machine first, newest first, before the
    // observer, a diversion or any other listener: the chat line takes its keys, its typed text
    // and the touches on its button there, so none of them reaches a battle or its record.
    // Events given to play() pass them by.
    ListenerId addFrontListener(FrontHandler fn);
    bool hasFrontListeners() const { return !frontListeners_.empty(); }
    // Whether a line of text is being typed: the backend then sends typed text, and Backspace
    // as "erase".
    void setTyping(bool on) { typing_ = on; }
    bool typing() const { return typing_; }

    // Sees every event as it arrives, before it is delivered.
    void setObserver(InputEventHandler fn) { observer_ = std::move(fn); }
    // Delivers the event an event line describes, as a replay does; false (nothing delivered)
    // when the line is no event.
    bool play(const std::string& line);
    void play(const InputEvent& ev);
    static bool isEventLine(const std::string& line);
    // While set, events from the machine go to this handler instead of the game; events given
    // to play() still reach the game. A replay is watched this way.
    void setDiversion(InputEventHandler fn) { diversion_ = std::move(fn); }

    // Focus: every later event of this finger goes to obj only (nullptr releases).
    void setFocus(DisplayObject* obj, int finger = 0);
    DisplayObject* focus(int finger = 0) const;

    ListenerId addTouchListener(TouchHandler fn);  // runtime-wide, under every object
    ListenerId addTapListener(TapHandler fn);
    // Newest first; true stops the key. The release of a key goes only to the listener that
    // took its press (nobody, if that one has been removed meanwhile).
    ListenerId addKeyListener(KeyHandler fn);
    // Makes a key listener the newest again, keeping its id: a question that must be answered
    // stays first to hear the keys when something opened after it listens too.
    void raiseKeyListener(ListenerId id);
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
    // True when the event goes no further than the diversion; tells the observer otherwise.
    bool diverted(const InputEvent& ev);
    bool takenInFront(const InputEvent& ev);
    bool noted() const { return observer_ || (diversion_ && !playing_); }
    bool inFront() const { return !playing_ && hasFrontListeners(); }
    void deliverTap(float x, float y);

    Display& display_;
    std::map<int, FingerState> fingers_;
    ListenerId nextId_ = 1;
    std::vector<std::pair<ListenerId, TouchHandler>> touchListeners_;
    std::vector<std::pair<ListenerId, TapHandler>> tapListeners_;
    std::vector<std::pair<ListenerId, KeyHandler>> keyListeners_;
    std::vector<std::pair<ListenerId, WheelHandler>> wheelListeners_;
    std::vector<std::pair<ListenerId, HoverHandler>> hoverListeners_;
    std::vector<std::pair<ListenerId, FrontHandler>> frontListeners_;
    std::map<std::string, ListenerId> keyOwners_;  // who took the press of a key still held
    std::vector<ListenerId> spareIds_;  // room for the listeners' snapshot of a touch, tap or hover
    InputEventHandler observer_, diversion_;
    bool playing_ = false;  // inside play()
    bool typing_ = false;
};

// The objects under a screen point that have a handler of the given kind, topmost first.
std::vector<ObjectPtr> objectsAt(Group& root, Vec2 screenPoint, bool wantTouch, bool wantTap);

}  // namespace tv
