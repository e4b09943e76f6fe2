// SPDX-License-Identifier: GPL-3.0-or-later
// Touches, taps and keys: who gets an event, in which order, and what handlers may do to the
// display list while they are being called.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Display.h"
#include "platform/Fonts.h"
#include "platform/Input.h"
#include "platform/Platform.h"

namespace {

using tv::TouchPhase;

// Feeds touches and keys straight into tv::Input over a real display list and compares the order
// in which handlers write to the shared log. A handler's return value steers the event: true takes
// it, false lets it go on to the next object below and at last to the listeners added on the input
// itself. The members are built in the order they are declared, which matters because the display
// needs the assets and fonts, and the input needs the display. Tests that send several events
// clear the log between them to look at each alone.
struct InputTest : ::testing::Test {
    tv::Console console;
    tv::Assets assets{"/nonexistent-tarvoss-assets", console};
    tv::Fonts fonts;
    tv::Display display{assets, fonts};
    tv::Input input{display};
    std::vector<std::string> log;

    // A 100 x 100 box whose touch handler logs "name:phase" and returns `takes`.
    std::shared_ptr<tv::RectShape> box(const std::string& name, float x, float y, bool takes,
                                       tv::Group* parent = nullptr) {
        // The position is the box's centre: one made at 320 covers 270 to 370, which is why a
        // touch at 310 can hit it.
        auto r = display.newRect(x, y, 100, 100, parent);
        r->name = name;
        // The name is captured by value, since the handler outlives the reference passed in.
        r->onTouch = [this, name, takes](const tv::TouchEvent& e) {
            log.push_back(name + ":" + tv::phaseName(e.phase));
            return takes;
        };
        return r;
    }
    // The name is copied when this is called, so an object has to be named before it gets its tap
    // handler.
    void taps(const std::shared_ptr<tv::DisplayObject>& obj, bool takes) {
        obj->onTap = [this, name = obj->name, takes](const tv::TapEvent&) {
            log.push_back(name + ":tap");
            return takes;
        };
    }
    // One touch with no move between its two ends; the second point is separate so that a test can
    // lift the finger a little way off.
    void press(float x, float y, float x2, float y2) {
        input.touch(TouchPhase::Began, x, y);
        input.touch(TouchPhase::Ended, x2, y2);
    }
};

using Log = std::vector<std::string>;

TEST_F(InputTest, TouchFallsThroughFromTheTopAndRuntimeListenersComeLast) {
    auto world = display.newGroup();
    world->name = "world";
    world->onTouch = [this](const tv::TouchEvent& e) {
        log.push_back("world:" + std::string(tv::phaseName(e.phase)));
        EXPECT_EQ(e.target, display.stage().children()[0].get()) << "the target is the object the handler is on";
        return false;
    };
    // The unit sits inside the world group while the button goes on the stage after it, so the
    // button is on top. At 210, 210 both boxes are hit: unit covers 150 to 250, button 170 to 270.
    auto unit = box("unit", 200, 200, false, world.get());
    box("button", 220, 220, false);
    input.addTouchListener([this](const tv::TouchEvent& e) {
        log.push_back("runtime");
        EXPECT_EQ(e.target, nullptr);
        return true;
    });
    // Touch listeners are asked oldest first, the reverse of key listeners. The first one returns
    // true, so this one stays out of the log.
    input.addTouchListener([this](const tv::TouchEvent&) {
        log.push_back("second runtime");
        return true;
    });

    input.touch(TouchPhase::Began, 210, 210);
    EXPECT_EQ(log, (Log{"button:began", "unit:began", "world:began", "runtime"}));

    log.clear();
    unit->onTouch = [this](const tv::TouchEvent&) {
        log.push_back("unit takes it");
        return true;
    };
    // Without a focus, each phase looks for its objects afresh: the button is asked again although
    // it refused the began, and a handler swapped in mid-touch is the one that runs.
    input.touch(TouchPhase::Moved, 210, 210);
    EXPECT_EQ(log, (Log{"button:moved", "unit takes it"}));

    log.clear();
    // Outside both boxes the group is not hit either: it has no area of its own beyond its
    // children, even with a handler set.
    input.touch(TouchPhase::Moved, 500, 400);  // open ground: only the runtime
    EXPECT_EQ(log, (Log{"runtime"}));
}

TEST_F(InputTest, FocusSendsTheRestOfTheTouchToOneObjectUntilItEnds) {
    // Scaled to 900 x 500 around 427, 240, this covers the whole 854 x 480 screen, so whatever
    // falls through the unit shows up in the log.
    auto ground = box("ground", 427, 240, true);
    ground->xScale = 9;
    ground->yScale = 5;
    auto unit = display.newRect(100, 100, 50, 50);
    std::vector<std::pair<std::string, tv::DisplayObject*>> got;
    unit->onTouch = [&](const tv::TouchEvent& e) {
        got.emplace_back(tv::phaseName(e.phase), e.target);
        // The focus is set from inside the began, which is already on its way down the list. It
        // therefore still reaches the ground once the handler returns false; only later phases are
        // held back.
        if (e.phase == TouchPhase::Began) input.setFocus(unit.get());
        // The start point stays where the finger went down, also when the later phases come from
        // 700, 400.
        EXPECT_EQ(e.xStart, 100);
        return false;  // with the focus, even a refusal does not fall through
    };
    // Lies under the later phases and would take them, so its absence from the log shows that the
    // focus overrides the position.
    auto other = box("other", 700, 400, true);

    input.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(input.focus(), unit.get());
    input.touch(TouchPhase::Moved, 700, 400);  // over another object
    input.touch(TouchPhase::Ended, 700, 400);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].first, "ended");
    EXPECT_EQ(got[2].second, unit.get());
    EXPECT_EQ(log, (Log{"ground:began"})) << "only the began fell through, before the focus was set";
    EXPECT_EQ(input.focus(), nullptr) << "the focus ends with its touch";

    log.clear();
    // A new touch at the same place is hit-tested again, now that the old focus is gone.
    input.touch(TouchPhase::Began, 700, 400);
    EXPECT_EQ(log, (Log{"other:began"}));
    input.touch(TouchPhase::Ended, 700, 400);
}

TEST_F(InputTest, FocusIsPerFinger) {
    auto a = box("a", 100, 100, true);
    auto b = box("b", 400, 100, true);
    input.touch(TouchPhase::Began, 100, 100, 1);
    input.setFocus(a.get(), 1);
    input.touch(TouchPhase::Began, 400, 100, 2);
    input.touch(TouchPhase::Moved, 400, 100, 1);
    input.touch(TouchPhase::Moved, 100, 100, 2);
    // The two moves reach a for different reasons: finger 1 is over b but focused on a, while
    // finger 2 has no focus and is simply over a.
    EXPECT_EQ(log, (Log{"a:began", "b:began", "a:moved", "a:moved"}));
    EXPECT_EQ(input.focus(2), nullptr);
}

TEST_F(InputTest, FocusOnAnObjectThatWasRemovedSendsTheTouchNowhere) {
    auto world = box("world", 427, 240, true);
    // Stretched sideways only, to 900 x 100, the world covers y 190 to 290. The began at 100, 100
    // misses it, but the later phases at 300, 240 are right on it.
    world->xScale = 9;
    auto unit = box("unit", 100, 100, true);
    input.touch(TouchPhase::Began, 100, 100);
    input.setFocus(unit.get());
    unit->removeSelf();
    // Letting go of the test's own pointer too means that the focus has to cope with an object
    // that may no longer exist.
    unit.reset();
    input.touch(TouchPhase::Moved, 300, 240);
    input.touch(TouchPhase::Ended, 300, 240);
    EXPECT_EQ(log, (Log{"unit:began"})) << "the world never saw the began, so it gets no half of a drag";
}

TEST_F(InputTest, HiddenAndTransparentObjectsTakeNoHits) {
    // Each case hides either the object or the layer it sits in, as a hidden parent must keep its
    // children from being hit as well.
    struct Case {
        const char* what;
        std::function<void(tv::DisplayObject& obj, tv::Group& layer)> hide;
    };
    const Case cases[] = {
        {"invisible", [](tv::DisplayObject& o, tv::Group&) { o.isVisible = false; }},
        {"alpha 0", [](tv::DisplayObject& o, tv::Group&) { o.alpha = 0; }},
        {"layer alpha 0", [](tv::DisplayObject&, tv::Group& l) { l.alpha = 0; }},
        {"layer invisible", [](tv::DisplayObject&, tv::Group& l) { l.isVisible = false; }},
        {"removed", [](tv::DisplayObject& o, tv::Group&) { o.removeSelf(); }},
    };
    for (const Case& c : cases) {
        while (display.stage().numChildren()) display.stage().children().back()->removeSelf();
        log.clear();
        box("below", 100, 100, true);
        auto layer = display.newGroup();
        auto top = box("top", 100, 100, true, layer.get());
        // The hidden object would take both touches and taps, so either kind of leak would show in
        // the log. The box below has no tap handler and adds no tap of its own.
        taps(top, true);
        c.hide(*top, *layer);
        press(100, 100, 100, 100);
        EXPECT_EQ(log, (Log{"below:began", "below:ended"})) << c.what;
    }
}

TEST_F(InputTest, TapOnlyWithinTheSlopAfterTheEndedTouch) {
    auto b = box("b", 200, 200, true);
    taps(b, true);
    struct Case {
        float dx, dy;
        bool tap;
    };
    // The slop is a straight-line distance that still allows 12: 8, 8 is about 11.3 away and taps,
    // while 9, 9 is about 12.7 and does not, though neither of its parts exceeds 12.
    const Case cases[] = {{0, 0, true}, {8, 8, true}, {12, 0, true}, {0, -12, true},
                          {9, 9, false}, {13, 0, false}, {40, 0, false}};
    for (const Case& c : cases) {
        log.clear();
        input.touch(TouchPhase::Began, 200, 200);
        input.touch(TouchPhase::Moved, 230, 230);  // wandering off and back is still a tap
        input.touch(TouchPhase::Ended, 200 + c.dx, 200 + c.dy);
        // The tap comes after the ended and is offered separately: that the touch handler took the
        // ended does not hold it back.
        Log expected = {"b:began", "b:moved", "b:ended"};
        if (c.tap) expected.push_back("b:tap");
        EXPECT_EQ(log, expected) << c.dx << "," << c.dy;
    }
    log.clear();
    input.touch(TouchPhase::Began, 200, 200);
    input.touch(TouchPhase::Cancelled, 200, 200);
    EXPECT_EQ(log, (Log{"b:began", "b:cancelled"})) << "a cancelled touch is no tap";
    log.clear();
    // The cancelled touch before this went down at the same point, so its start must have been
    // forgotten or this would count as a tap.
    input.touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(log, (Log{"b:ended"})) << "an end without a beginning is no tap";
}

TEST_F(InputTest, TapsFallThroughAndReachTapListenersLast) {
    auto below = display.newRect(100, 100, 50, 50);
    below->name = "below";
    taps(below, false);
    auto above = display.newRect(100, 100, 50, 50);
    above->name = "above";
    taps(above, false);
    auto touchOnly = box("touchOnly", 100, 100, false);  // no tap handler: not in the way of taps
    input.addTapListener([this](const tv::TapEvent& e) {
        log.push_back("runtime:tap");
        return true;
    });
    // Lifted 3 across and 2 up, about 3.6 away, which is within the slop.
    press(100, 100, 103, 98);
    EXPECT_EQ(log, (Log{"touchOnly:began", "touchOnly:ended", "above:tap", "below:tap", "runtime:tap"}));
}

TEST_F(InputTest, HandlersMayChangeTheDisplayListWhileTheyAreCalled) {
    auto world = box("world", 200, 200, false);
    auto unit = box("unit", 200, 200, false);
    std::shared_ptr<tv::RectShape> added;
    auto top = display.newRect(200, 200, 100, 100);
    top->onTouch = [&](const tv::TouchEvent&) {
        log.push_back("top");
        // The unit was under the finger when the event began, but an object removed before its
        // turn is passed over, and the world behind it is still asked.
        unit->removeSelf();  // the one below goes away
        unit.reset();
        added = box("added", 200, 200, true);  // a new one appears on top: not part of this event
        // The removeSelf that follows still reads this closure's captures, so whoever calls the
        // handler has to keep the closure alive after the object has dropped it.
        top->onTouch = nullptr;                // and this handler unhooks itself while running
        top->removeSelf();
        return false;
    };
    input.touch(TouchPhase::Began, 200, 200);
    EXPECT_EQ(log, (Log{"top", "world:began"}));
    log.clear();
    // The next phase sees the changed list: the added box is now on top and takes the ended,
    // though it had no began.
    input.touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(log, (Log{"added:ended"}));
}

TEST_F(InputTest, AGroupsChildrenComeBeforeTheGroupAndItsLowerSiblings) {
    auto lower = box("lower", 300, 300, false);
    auto layer = display.newGroup();
    layer->name = "layer";
    layer->onTouch = [this](const tv::TouchEvent&) {
        log.push_back("layer");
        return false;
    };
    // The returned pointer is dropped here; the layer keeps its children alive.
    box("a", 300, 300, false, layer.get());
    box("b", 320, 320, false, layer.get());
    // The two flags ask for objects with a touch handler and with a tap handler. The result runs
    // front to back: the child added last, its older sibling, their group, then what lies under
    // the group.
    auto hits = tv::objectsAt(display.stage(), {310, 310}, true, false);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h->name);
    EXPECT_EQ(names, (Log{"b", "a", "layer", "lower"}));
    EXPECT_TRUE(tv::objectsAt(display.stage(), {310, 310}, false, true).empty()) << "nobody has a tap handler";
    EXPECT_TRUE(tv::objectsAt(display.stage(), {600, 100}, true, true).empty());
}

TEST_F(InputTest, KeysGoNewestFirstAndListenersMayRemoveThemselves) {
    tv::ListenerId first = input.addKeyListener([this](const tv::KeyEvent& e) {
        log.push_back("first " + e.keyName + " " + e.phase);
        return false;
    });
    // Declared ahead of the listener because the id is known only once addKeyListener returns,
    // while the closure needs it later to remove itself. It is captured by reference for that
    // reason.
    tv::ListenerId second = 0;
    second = input.addKeyListener([&](const tv::KeyEvent& e) {
        log.push_back("second");
        input.removeListener(second);  // once only, as a hand-over cover's back key does
        return true;
    });
    input.key("back", "down");
    input.key("back", "up");  // belongs to "second", which is gone: nobody gets it
    input.key("menu", "up");  // a release whose press nobody took goes round as usual
    EXPECT_EQ(log, (Log{"second", "first menu up"}));

    log.clear();
    // Returns false, so the press would go on to the first listener; removed in the middle of the
    // round, that one must no longer be called.
    input.addKeyListener([&](const tv::KeyEvent&) {
        log.push_back("third");
        input.removeListener(first);  // taken away before its turn comes
        return false;
    });
    input.key("back", "down");
    EXPECT_EQ(log, (Log{"third"}));
}

TEST_F(InputTest, AReleaseGoesToTheListenerThatTookThePress) {
    input.addKeyListener([this](const tv::KeyEvent& e) {
        log.push_back("owner " + e.phase);
        return true;
    });
    input.key("back", "down");
    input.addKeyListener([this](const tv::KeyEvent& e) {  // a screen opened by the press
        log.push_back("newer " + e.phase);
        return true;
    });
    // The newer listener would come first by age, but the release follows its press to the owner.
    // That settles the pair, so the next press starts with the newest again.
    input.key("back", "up");
    input.key("back", "down");
    EXPECT_EQ(log, (Log{"owner down", "owner up", "newer down"}));
}

// A window of any size hands the game points on the grid of sixteenths, and no two of its
// pixels become one point.
TEST(WindowPoints, EveryPixelOfAWindowHasAPointOfItsOwnOnTheGrid) {
    // Even the widest window here keeps its pixels apart: 854 / 3840 is about 0.22 points a pixel,
    // more than three steps of a sixteenth.
    for (const tv::Vec2 window : {tv::Vec2{854, 480}, tv::Vec2{1280, 720}, tv::Vec2{1920, 1080}, tv::Vec2{2560, 1440},
                                  tv::Vec2{3840, 2160}, tv::Vec2{640, 400}}) {
        float before = -1;
        for (int px = 0; px < static_cast<int>(window.x); ++px) {
            // The same number serves as x and y, so y runs past the bottom of a wide window. The
            // check below expects it to go on in proportion, not to be clamped.
            const tv::Vec2 p = tv::Platform::screenPointOf(static_cast<float>(px), static_cast<float>(px), window.x, window.y);
            ASSERT_EQ(p.x * tv::kPointerGrid, std::trunc(p.x * tv::kPointerGrid)) << window.x << " " << px;
            ASSERT_GT(p.x, before) << window.x << " " << px;
            // Half a grid step is the most that rounding to the nearest grid point can move a
            // value.
            ASSERT_NEAR(p.x, static_cast<float>(px) * tv::Platform::kScreenW / window.x, 0.5f / tv::kPointerGrid);
            ASSERT_NEAR(p.y, static_cast<float>(px) * tv::Platform::kScreenH / window.y, 0.5f / tv::kPointerGrid);
            before = p.x;
        }
    }
    // The screen's own size keeps whole points as they are, and a touch screen's fractions work too.
    EXPECT_EQ(tv::Platform::screenPointOf(412, 233, 854, 480).x, 412);
    // With a window of 1 x 1 the input is a fraction of the screen: 0.25 of 480 is 120.
    EXPECT_EQ(tv::Platform::screenPointOf(0.5f, 0.25f, 1, 1).y, 120);
}

}  // namespace
