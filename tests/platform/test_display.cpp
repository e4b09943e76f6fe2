// SPDX-License-Identifier: GPL-3.0-or-later
// The display list: sprite sheets and their frame sets, hit tests through transformed groups,
// the tree's bookkeeping and the redraw fingerprint.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/Advert.h"
#include "platform/Assets.h"
#include "platform/Display.h"
#include "platform/Fonts.h"
#include "platform/Physics.h"

namespace {

// A fresh folder under the system's temporary directory, removed by the caller.
std::filesystem::path freshDir(const std::string& tag) {
    // mkdtemp writes the generated name over the six X's, so it needs a writable, NUL-terminated
    // buffer and cannot work on the string's const text. If it fails, the caller gets an empty
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / ("tarvoss-" + tag + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::filesystem::path(buf.data()) : std::filesystem::path();
}

using tv::FrameSet;
using tv::SheetSpec;
using tv::Sprite;
using tv::Vec2;

// A display with everything it needs, built in member order: assets takes the console, and display
// takes assets and fonts, so those must stay declared first. The asset root does not exist, so
// names such as "a.png" in these tests have no picture behind them.
struct Screen {
    tv::Console console;
    tv::Assets assets{"/nonexistent-tarvoss-assets", console};
    tv::Fonts fonts;
    tv::Display display{assets, fonts};
};

// Builds a sprite without a display, taking the sheet's size as an argument so that no picture has
// to be measured. With no sets given, frame numbers count through the whole sheet.
Sprite sheetSprite(float fw, float fh, int frames, Vec2 sheetSize, std::vector<FrameSet> sets = {}) {
    return Sprite(SheetSpec{"sheet.png", fw, fh, frames}, std::move(sets), sheetSize);
}

// --- sprite sheets --------------------------------------------------------------------------------

TEST(SpriteSheet, FractionalFramesCutIntoWholePixelCells) {
    struct Case {
        float fw, fh;
        int frames;
        Vec2 sheet;
        int frame;  // 1-based in the sheet
        tv::Rect expected;
    };
    // Cells are cut at rounded edges, not by a rounded width: the column edges 69.333, 138.666 and
    // 208 become 69, 139 and 208, which gives 69, 70 and 69 with no gap or overlap. Likewise the
    // row edges 248.4, 496.8 and 745.2 become 248, 497 and 745. Frames run left to right, then
    // down, so with three columns frame 4 opens the second row.
    const Case cases[] = {
        // 69.333 x 130 on a 208-wide sheet: three columns of 69, 70 and 69 pixels.
        {69.333f, 130, 6, {208, 260}, 1, {0, 0, 69, 130}},
        {69.333f, 130, 6, {208, 260}, 2, {69, 0, 70, 130}},
        {69.333f, 130, 6, {208, 260}, 3, {139, 0, 69, 130}},
        {69.333f, 130, 6, {208, 260}, 4, {0, 130, 69, 130}},
        {69.333f, 130, 6, {208, 260}, 6, {139, 130, 69, 130}},
        // 250 x 248.4: rows of 248, 249 and 248 pixels.
        {250, 248.4f, 6, {500, 745}, 1, {0, 0, 250, 248}},
        {250, 248.4f, 6, {500, 745}, 4, {250, 248, 250, 249}},
        {250, 248.4f, 6, {500, 745}, 6, {250, 497, 250, 248}},
        // A single row; a frame wider than the sheet still makes one column.
        {64, 64, 4, {256, 64}, 4, {192, 0, 64, 64}},
        {300, 50, 2, {256, 100}, 2, {0, 50, 300, 50}},
    };
    for (const Case& c : cases) {
        Sprite s = sheetSprite(c.fw, c.fh, c.frames, c.sheet);
        s.setFrame(c.frame);
        // Stops here if the frame was clamped, since the rectangle would then belong to another
        // cell.
        ASSERT_EQ(s.sheetFrame(), c.frame);
        tv::Rect r = s.frameRect();
        // Compared exactly, without a tolerance, because cells must lie on whole pixels.
        EXPECT_EQ(r.x, c.expected.x) << c.fw << "x" << c.fh << " frame " << c.frame;
        EXPECT_EQ(r.y, c.expected.y) << c.fw << "x" << c.fh << " frame " << c.frame;
        EXPECT_EQ(r.w, c.expected.w) << c.fw << "x" << c.fh << " frame " << c.frame;
        EXPECT_EQ(r.h, c.expected.h) << c.fw << "x" << c.fh << " frame " << c.frame;
    }
}

// A set is its name, first sheet frame, frame count, cycle time in milliseconds and number of
// cycles, where 0 means endless. Frame numbers within a set start at 1, so the sheet frame is
// first + frame - 1: frame 3 of "boom" is 4 + 3 - 1 = 6, whose cell starts at x = 5 * 10 = 50.
TEST(SpriteSheet, FrameSetsCountFromTheirFirstFrame) {
    Sprite s = sheetSprite(10, 10, 8, {80, 10}, {{"idle", 1, 2, 200, 0}, {"boom", 4, 3, 300, 1}});
    EXPECT_EQ(s.sequence(), "idle");
    EXPECT_EQ(s.sheetFrame(), 1);
    // Choosing a set goes to its first frame but does not start it; play() is a separate call.
    s.setSequence("boom");
    EXPECT_EQ(s.sheetFrame(), 4);
    EXPECT_FALSE(s.isPlaying());
    s.setFrame(3);
    EXPECT_EQ(s.sheetFrame(), 6);
    EXPECT_EQ(s.frameRect().x, 50);
    s.setFrame(9);  // clamped to the set
    EXPECT_EQ(s.frame(), 3);
    // An unknown name leaves the current set in place.
    s.setSequence("no such set");
    EXPECT_EQ(s.sequence(), "boom");
}

// Four frames in 400 ms are 100 ms each. Counted from play(), the time reaches 99 (frame 1), 100
// (frame 2), 350 (frame 4) and 400 (back to frame 1). The 150 ms spent paused must not be saved
// up, or the step to 99 would already have changed the frame.
TEST(SpriteAnimation, LoopingSetStepsByTimeForEver) {
    Sprite s = sheetSprite(10, 10, 4, {40, 10}, {{"run", 1, 4, 400, 0}});
    int ended = 0;
    s.onEnded = [&] { ++ended; };
    s.advance(150);
    EXPECT_EQ(s.frame(), 1) << "a paused sprite stays";
    s.play();
    s.advance(99);
    EXPECT_EQ(s.frame(), 1);
    s.advance(1);
    EXPECT_EQ(s.frame(), 2);
    s.advance(250);
    EXPECT_EQ(s.frame(), 4);
    s.advance(50);
    EXPECT_EQ(s.frame(), 1) << "wraps round";
    // Ten seconds, or 25 more cycles, without the end callback being called.
    for (int i = 0; i < 600; ++i) s.advance(1000.0 / 60);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(ended, 0);
    s.pause();
    // The time is now right at a cycle boundary, where rounding in the summed steps may leave
    // either the last or the first frame showing, so the frame is read and not assumed.
    int shown = s.frame();
    s.advance(1000);
    EXPECT_EQ(s.frame(), shown);
}

TEST(SpriteAnimation, FiniteSetStopsOnItsLastFrameAndReportsOnce) {
    // Two cycles of three frames in 300 ms each, run by the 60 Hz step.
    Sprite s = sheetSprite(10, 10, 6, {60, 10}, {{"boom", 2, 3, 300, 2}});
    int ended = 0;
    s.onEnded = [&] { ++ended; };
    s.play();
    int steps = 0;
    // The bound of 1000 keeps a sprite that never ends from hanging the test.
    while (s.isPlaying() && steps < 1000) {
        s.advance(1000.0 / 60);
        ++steps;
    }
    // 600 / 16.667 = 36. The count is exact, so rounding in the sum of the steps must not push the
    // end into a 37th.
    EXPECT_EQ(steps, 36);  // 600 ms
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(s.frame(), 3);
    // The set begins at sheet frame 2, so its third frame is 2 + 3 - 1 = 4. A finished sprite
    // keeps showing that frame.
    EXPECT_EQ(s.sheetFrame(), 4);
    s.advance(500);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(s.frame(), 3);
    // Both the frame and the elapsed time start over. The single advance of 601 ms then crosses
    // both 300 ms cycles at once and still reports one end.
    s.play();  // plays again from the start
    EXPECT_EQ(s.frame(), 1);
    s.advance(601);
    EXPECT_EQ(ended, 2);
}

// The callback changes the tree while the stage is being walked. The walk has to keep the running
// sprite alive and still reach the one after it.
TEST(SpriteAnimation, OnEndedMayRemoveSpritesDuringTheStageAdvance) {
    Screen sc;
    auto first = sc.display.newSprite({"a.png", 16, 16, 2}, {{"once", 1, 2, 100, 1}});
    auto second = sc.display.newSprite({"b.png", 16, 16, 2}, {{"once", 1, 2, 100, 1}});
    int secondEnded = 0;
    // The lambda holds `first` by reference and uses it again after onEnded has been cleared. The
    // sprite must therefore run a function that it has moved or copied out of the member,
    // otherwise the captures would be gone by the last statement.
    first->onEnded = [&] {
        first->removeSelf();
        first->onEnded = nullptr;  // replaces the very function that runs
        first.reset();
    };
    second->onEnded = [&] { ++secondEnded; };
    first->play();
    second->play();
    // 150 ms is past the 100 ms of both sets, so both sprites end within this one walk.
    sc.display.advanceAnimations(150);
    EXPECT_EQ(secondEnded, 1);
    // Only the sprite that removed itself is gone; ending does not by itself take a sprite off the
    // stage.
    EXPECT_EQ(sc.display.stage().numChildren(), 1u);
}

// The stage's sprites are found again after every change to its tree, however deep, and a
// sprite taken off the stage (or into a group that is not on it) stops.
TEST(SpriteAnimation, TheStageAdvanceFollowsChangesToTheTree) {
    Screen sc;
    auto layer = sc.display.newGroup();
    auto inner = sc.display.newGroup(layer.get());
    auto loose = sc.display.newGroup();
    // newGroup without a parent puts the group on the stage, so it has to be taken off again.
    loose->removeSelf();  // a group of its own, not on the stage
    // Eight frames in 800 ms: every advance of 100 ms below moves a sprite by exactly one frame if
    // it was reached once, and a skipped or doubled visit shows up in the number.
    auto newLoop = [&](tv::Group* parent) {
        auto s = sc.display.newSprite({"a.png", 16, 16, 8}, {{"loop", 1, 8, 800, 0}}, parent);
        s->play();
        return s;
    };
    auto a = newLoop(inner.get());
    sc.display.advanceAnimations(100);
    EXPECT_EQ(a->frame(), 2);

    auto b = newLoop(inner.get());  // put in after the first advance, two groups down
    auto c = newLoop(loose.get());
    sc.display.advanceAnimations(100);
    EXPECT_EQ(a->frame(), 3);
    EXPECT_EQ(b->frame(), 2);
    EXPECT_EQ(c->frame(), 1) << "not on the stage";

    // Brings c onto the stage along with its group, without touching c itself; c was already
    // playing, so it starts to move with no new play().
    layer->insert(loose);  // now it is
    // A change of order only. b must still be visited exactly once, going from 2 to 3.
    b->toBack();
    a->removeSelf();
    sc.display.advanceAnimations(100);
    EXPECT_EQ(a->frame(), 3) << "taken off";
    EXPECT_EQ(b->frame(), 3);
    EXPECT_EQ(c->frame(), 2);

    // insert takes b out of its old group first. Removing `loose` then takes b and c off the stage
    // together, and both keep their frames although neither was paused.
    loose->insert(b);  // moved within the stage
    loose->removeSelf();
    sc.display.advanceAnimations(100);
    EXPECT_EQ(b->frame(), 3);
    EXPECT_EQ(c->frame(), 2);
}

// Where nothing is drawn, a loop's frames are left alone; a finite set still ends on time.
TEST(SpriteAnimation, UnseenLeavesLoopsButEndsFiniteSets) {
    Screen sc;
    sc.display.unseen = true;
    // The two sets have the same frames and timing and differ only in the cycle count, 0 against
    // 1, which decides whether time is kept for them while unseen.
    auto loop = sc.display.newSprite({"a.png", 16, 16, 4}, {{"loop", 1, 4, 400, 0}});
    auto once = sc.display.newSprite({"b.png", 16, 16, 4}, {{"once", 1, 4, 400, 1}});
    int ended = 0;
    once->onEnded = [&] { ++ended; };
    loop->play();
    once->play();
    int steps = 0;
    while (once->isPlaying() && steps < 100) {
        sc.display.advanceAnimations(1000.0 / 60);
        ++steps;
    }
    EXPECT_EQ(steps, 24);  // 400 ms
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(loop->frame(), 1);
}

// The stage's walk looks only at running sprites, and must notice every start and stop made
// between frames (no change to the tree) as well as one made by another sprite's end.
TEST(SpriteAnimation, StartsAndStopsBetweenFramesAreSeenByTheStageAdvance) {
    Screen sc;
    const double step = 1000.0 / 60;
    auto first = sc.display.newSprite({"a.png", 16, 16, 2}, {{"once", 1, 2, 100, 1}});
    auto later = sc.display.newSprite({"b.png", 16, 16, 4}, {{"once", 1, 4, 400, 1}, {"loop", 1, 4, 400, 0}});
    // frameNo is the clock that both callbacks read, so it must hold the number of the frame being
    // advanced whenever they run.
    int firstEndedAt = -1, laterEndedAt = -1, frameNo = 0;
    first->onEnded = [&] {
        firstEndedAt = frameNo;
        later->play();  // later in drawing order: it advances in this very frame
    };
    later->onEnded = [&] { laterEndedAt = frameNo; };
    // Three frames with nothing running let the stage settle on an empty list of running sprites.
    // The loop leaves frameNo at 4, the first frame in which `first` advances.
    for (frameNo = 1; frameNo <= 3; ++frameNo) sc.display.advanceAnimations(step);
    first->play();  // nothing on the stage changed since the last frame
    for (; frameNo <= 40 && laterEndedAt < 0; ++frameNo) sc.display.advanceAnimations(step);
    // 100 ms take six steps, frames 4 to 9. `later` is started during frame 9 and gets its first
    // step there, so its 24 steps for 400 ms are frames 9 to 32. Had it waited for the next frame,
    // it would end at 33.
    EXPECT_EQ(firstEndedAt, 9);   // 100 ms from frame 4
    EXPECT_EQ(laterEndedAt, 32);  // 400 ms from frame 9, its first
    EXPECT_EQ(later->frame(), 4);

    later->setSequence("loop");
    later->play();
    // At 100 ms a frame, 150 ms is the middle of frame 2. Neither the paused 150 ms nor the unseen
    // 100 ms may be added later: the last advance brings the time to 250, frame 3, while counting
    // either of them would give at least 300, frame 4.
    sc.display.advanceAnimations(150);
    EXPECT_EQ(later->frame(), 2);
    later->pause();
    sc.display.advanceAnimations(150);
    EXPECT_EQ(later->frame(), 2) << "paused";
    // Play after a pause carries on from where the loop stood; a restart would show frame 2 at the
    // end, not 3.
    later->play();
    sc.display.unseen = true;
    sc.display.advanceAnimations(100);
    EXPECT_EQ(later->frame(), 2) << "a loop is left alone unseen";
    sc.display.unseen = false;
    sc.display.advanceAnimations(100);
    EXPECT_EQ(later->frame(), 3) << "and runs again once seen";
}

// --- transforms and hits --------------------------------------------------------------------------

TEST(HitTest, FollowsRotationAndUnevenScaleThroughGroups) {
    // A point (x, y) in the outer group lands on screen at (400 - 2y, 200 + 2x): scaled by 2,
    // turned by 90 degrees, then moved.
    Screen sc;
    auto outer = sc.display.newGroup();
    outer->x = 400;
    outer->y = 200;
    outer->rotation = 90;  // the group's x axis points down the screen
    outer->xScale = outer->yScale = 2;
    auto inner = sc.display.newGroup(outer.get());
    inner->xScale = 1;
    auto box = sc.display.newRect(10, 0, 40, 20, inner.get());  // x -10..30, y -10..10 in the group
    // On screen that is x 380..420, y 180..260.
    struct Case {
        Vec2 p;
        bool hit;
    };
    // Going back, x = (screen y - 200) / 2 and y = (400 - screen x) / 2. So (385, 222) is (11,
    // 7.5), inside the box, while (400, 265) is (32.5, 0), past its edge at 30, and (430, 220) is
    // (10, -15), past its edge at -10.
    const Case plain[] = {{{400, 255}, true}, {{415, 185}, true}, {{385, 222}, true},
                          {{430, 220}, false}, {{400, 265}, false}, {{425, 230}, false}};
    for (const Case& c : plain) EXPECT_EQ(box->hitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
    // A group has no area of its own, so with a single child it must give the child's answer at
    // each point.
    for (const Case& c : plain) EXPECT_EQ(outer->hitTest(c.p), c.hit) << "group " << c.p.x << "," << c.p.y;

    // Squashed and turned itself: 40 x 20 scaled (0.5, 3) -> 20 x 60 in the group, turned 90 -> 60 x 20,
    // centred at group (10, 0): x -20..40, y -10..10; on screen x 380..420, y 160..280.
    box->xScale = 0.5f;
    box->yScale = 3;
    box->rotation = 90;
    // (400, 165) and (400, 275) are group x -17.5 and 37.5. They lie outside the box as it was
    // before, and are hit only if its scale is applied before its own turn.
    const Case squashed[] = {{{400, 165}, true}, {{400, 275}, true}, {{419, 200}, true},
                             {{400, 155}, false}, {{425, 200}, false}};
    for (const Case& c : squashed) EXPECT_EQ(box->hitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
    // The bounds are the upright rectangle on screen, with the outer scale of 2 included: the 60 x
    // 20 box becomes 40 wide and 120 high. The tolerance allows for the rounding of sines and
    // cosines.
    tv::Rect r = box->screenBounds();
    EXPECT_NEAR(r.x, 380, 1e-3);
    EXPECT_NEAR(r.y, 160, 1e-3);
    EXPECT_NEAR(r.w, 40, 1e-3);
    EXPECT_NEAR(r.h, 120, 1e-3);
    // The two conversions must undo each other through the whole chain of box, inner and outer.
    Vec2 back = box->screenToLocal(box->localToScreen({7, -3}));
    EXPECT_NEAR(back.x, 7, 1e-3);
    EXPECT_NEAR(back.y, -3, 1e-3);

    // A zero scale has no inverse, so the hit test must answer false without dividing by it. The
    // point tested is the box's own centre.
    box->xScale = 0;  // flat: covers nothing
    EXPECT_FALSE(box->hitTest({400, 220}));
}

// Rectangles are placed by their centre, so these cover x 90..110 and 290..310. The point at 200
// is within the group's bounds but touches neither child. Then one child is hidden by isVisible
// and the other by alpha 0; either is enough to stop hits.
TEST(HitTest, GroupIsHitOnlyThroughShownChildren) {
    Screen sc;
    auto g = sc.display.newGroup();
    auto a = sc.display.newRect(100, 100, 20, 20, g.get());
    auto b = sc.display.newRect(300, 100, 20, 20, g.get());
    EXPECT_TRUE(g->hitTest({100, 100}));
    EXPECT_FALSE(g->hitTest({200, 100})) << "between the children";
    a->isVisible = false;
    b->alpha = 0;
    EXPECT_FALSE(g->hitTest({100, 100}));
    EXPECT_FALSE(g->hitTest({300, 100}));
}

TEST(DisplayTree, ShownNeedsEveryAncestorVisibleAndARoot) {
    Screen sc;
    auto layer = sc.display.newGroup();
    auto img = sc.display.newRect(0, 0, 10, 10, layer.get());
    EXPECT_TRUE(img->isShown());
    layer->alpha = 0;
    EXPECT_FALSE(img->isShown());
    // Any alpha above zero counts as shown, so from here only isVisible is being tested.
    layer->alpha = 0.01f;
    layer->isVisible = false;
    EXPECT_FALSE(img->isShown());
    layer->isVisible = true;
    layer->removeSelf();
    EXPECT_FALSE(img->isShown()) << "no longer on the stage";
    // A group that belongs to no display: the orphan has a visible parent, but the top of its
    // chain is not a stage.
    tv::Group loose;
    auto orphan = std::make_shared<tv::RectShape>(5, 5, 0);
    loose.insert(orphan);
    EXPECT_FALSE(orphan->isShown());
}

// The list is in drawing order, with the front of the screen at its end. From a, b, c the calls
// give b, c, a, then a, b, c, then c, a, b.
TEST(DisplayTree, InsertMovesBetweenGroupsAndOrderCanChange) {
    Screen sc;
    auto g1 = sc.display.newGroup();
    auto g2 = sc.display.newGroup();
    auto a = sc.display.newRect(0, 0, 1, 1, g1.get());
    auto b = sc.display.newRect(0, 0, 1, 1, g1.get());
    auto c = sc.display.newRect(0, 0, 1, 1, g1.get());
    a->toFront();
    EXPECT_EQ(g1->children().back(), a);
    a->toBack();
    EXPECT_EQ(g1->children().front(), a);
    c->toBack();
    EXPECT_EQ(g1->children()[0], c);
    EXPECT_EQ(g1->children()[1], a);

    // This is b. insert must copy the pointer before it takes b out of g1, because erasing that
    // list slot would invalidate the reference it was given.
    g2->insert(g1->children()[2]);  // a reference that lives in the old parent's list
    EXPECT_EQ(g1->numChildren(), 2u);
    EXPECT_EQ(b->parent(), g2.get());
    g2->insertAt(0, a);
    EXPECT_EQ(g2->children().front(), a);

    // g2 lies below the stage, so this would close a ring of owners, and so would a group inside
    // itself. Both calls must leave the old parents as they were.
    g2->insert(sc.display.stagePtr());  // a loop: refused
    g1->insert(g1);
    EXPECT_EQ(sc.display.stage().parent(), nullptr);
    EXPECT_EQ(g1->parent(), &sc.display.stage());

    // c is the only child left in g1. Once the local pointer is dropped, the list slot alone keeps
    // it alive.
    std::weak_ptr<tv::DisplayObject> gone = c;
    c.reset();
    // The object erases its own last owner in the middle of its own call, so removeSelf must not
    // touch the object after that unless it holds a reference of its own.
    g1->children().front()->removeSelf();  // the group held the last reference
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(g1->numChildren(), 0u);
}

TEST(DisplayTree, ChildrenOutliveTheirGroup) {
    Screen sc;
    auto g = sc.display.newGroup();
    auto kept = sc.display.newRect(0, 0, 5, 5, g.get());
    g->removeSelf();
    // The stage let go in removeSelf, so this destroys the group. Its child keeps a plain pointer
    // to the parent, which has to be cleared or the calls below would follow it into freed memory.
    g.reset();
    EXPECT_EQ(kept->parent(), nullptr);
    kept->toFront();  // no parent: nothing happens
    kept->removeSelf();
}

// Taking an object off the tree destroys the bodies of its whole subtree at once, even while the
// test still holds the objects. The children stay attached to the detached layer; only their
// bodies go.
TEST(DisplayTree, RemovingAnObjectDestroysTheBodiesBelowIt) {
    Screen sc;
    tv::PhysicsWorld world;
    auto layer = sc.display.newGroup();
    auto unit = sc.display.newRect(100, 100, 20, 20, layer.get());
    auto inner = sc.display.newGroup(layer.get());
    auto wall = sc.display.newRect(200, 100, 20, 20, inner.get());
    auto tree = sc.display.newRect(300, 100, 20, 20, &sc.display.stage());
    tv::BodySpec fixed;
    fixed.kind = tv::BodyKind::Static;
    world.addBody(unit, {});
    world.addBody(wall, fixed);
    world.addBody(tree, fixed);
    ASSERT_EQ(world.bodyCount(), 3u);

    // unit is one level down and wall two, so both bodies go and only that of `tree`, directly on
    // the stage, remains.
    layer->removeSelf();
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(unit->body(), nullptr);
    EXPECT_EQ(wall->body(), nullptr);
    EXPECT_EQ(layer->parent(), nullptr) << "the layer itself lives on, detached";
    EXPECT_EQ(unit->parent(), layer.get());

    tree->removeSelf();
    EXPECT_EQ(world.bodyCount(), 0u);
    auto dropped = sc.display.newRect(0, 0, 10, 10);
    world.addBody(dropped, {});
    dropped->removeSelf();
    dropped.reset();
    EXPECT_EQ(world.bodyCount(), 0u);
    // A step after all the removals would run into any leftover link from the world to an object
    // that has been destroyed.
    world.step(1.0 / 60);
}

TEST(DisplayTree, ObjectsDroppedWithoutRemoveSelfTakeTheirBodies) {
    Screen sc;
    tv::PhysicsWorld world;
    auto g = sc.display.newGroup();
    auto a = sc.display.newRect(0, 0, 10, 10, g.get());
    world.addBody(a, {});
    // The group's list is now the last owner, so the remove call below destroys the rectangle, and
    // its body must go with it without any removeSelf.
    a.reset();
    g->remove(g->children()[0].get());
    EXPECT_EQ(world.bodyCount(), 0u);
}

TEST(DisplayTree, SizesOfGroupsAndLines) {
    Screen sc;
    auto g = sc.display.newGroup();
    // The returned pointer can be dropped because the group owns the rectangle.
    sc.display.newRect(-10, 0, 20, 10, g.get());   // x -20..0
    auto r = sc.display.newRect(30, 5, 20, 10, g.get());  // x 20..40, y 0..10
    r->xScale = 2;                                         // x 10..50
    // The children span x -20..50 and y -5..10, so the size is 70 x 15. A child's scale counts,
    // and so does the empty space between children.
    EXPECT_FLOAT_EQ(g->width(), 70);
    EXPECT_FLOAT_EQ(g->height(), 15);
    auto line = sc.display.newLine({100, 100}, {160, 20});
    // A line's position is its first point; its size is the distance covered on each axis, 60 and
    // 80, whichever way it runs.
    EXPECT_FLOAT_EQ(line->x, 100);
    EXPECT_FLOAT_EQ(line->width(), 60);
    EXPECT_FLOAT_EQ(line->height(), 80);
    line->strokeWidth = 10;
    // (158, 18) is 2.8 pixels off the line's axis, within half the stroke of 10, while (170, 20)
    // is 8 off.
    EXPECT_TRUE(line->hitTest({158, 18})) << "the stroke counts";
    EXPECT_FALSE(line->hitTest({170, 20}));
}

// --- fonts and text -------------------------------------------------------------------------------

TEST(Text, MeasuresLinesWithTheFontsLineHeight) {
    // Glyph widths depend on the installed font, so the texts are compared with one another and
    // not with fixed widths. A block is as wide as its longest line.
    Screen sc;
    auto one = sc.display.newText("Ab", 0, 0, tv::Font::Calibri, 20);
    auto two = sc.display.newText("Ab\nAbcdef", 0, 0, tv::Font::Calibri, 20);
    auto wide = sc.display.newText("Abcdef", 0, 0, tv::Font::Calibri, 20);
    EXPECT_GT(one->width(), 5);
    EXPECT_FLOAT_EQ(two->height(), 2 * one->height());
    EXPECT_FLOAT_EQ(two->width(), wide->width());
    float before = one->width();
    // A plain field with no setter, so width() itself must notice that the stored measurement is
    // out of date. The factor 1.6, not 2, leaves room for glyph widths that do not grow evenly
    // with the size.
    one->fontSize = 40;
    EXPECT_GT(one->width(), 1.6f * before) << "a new size is measured again";
    one->setText("Ab Ab");
    EXPECT_GT(one->width(), 2 * before);
}

TEST(Fonts, NamedFacesResolveToInstalledFiles) {
    // Needs the font files on the machine that runs the tests.
    for (tv::Font f : {tv::Font::Stencil, tv::Font::Calibri}) {
        std::string path = tv::Fonts::facePath(f);
        ASSERT_FALSE(path.empty()) << tv::fontName(f);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    tv::Fonts fonts;
    EXPECT_NE(fonts.handle(tv::Font::Stencil, 24.4f), nullptr);
    // Sizes are brought to a whole number before the lookup, so 24.4 and 24 share one handle, and
    // asking again does not open another. Each face has its own.
    EXPECT_EQ(fonts.handle(tv::Font::Stencil, 24.4f), fonts.handle(tv::Font::Stencil, 24));
    EXPECT_NE(fonts.handle(tv::Font::Stencil, 24), fonts.handle(tv::Font::Calibri, 24));
}

// --- assets ---------------------------------------------------------------------------------------

TEST(Assets, SizesComeFromThePngHeaderAndMissingOnesWarnOnce) {
    auto dir = freshDir("assets");
    {
        // A PNG header with IHDR 300 x 17, and nothing after it: no decoding needed.
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H',
                                      'D',  'R', 0,   0,   1,    44,   0,    0,   0, 17, 8, 6, 0, 0, 0};
        // The length is given explicitly because the header contains zero bytes. The unnamed
        // stream closes at the end of the statement, so the file is complete before it is
        // measured.
        std::ofstream(dir / "tile.png", std::ios::binary).write(reinterpret_cast<const char*>(head), sizeof head);
        std::ofstream(dir / "junk.png") << "not a picture";
    }
    tv::Console console;
    tv::Assets assets(dir, console);
    Vec2 s = assets.imageSize("tile.png");
    EXPECT_EQ(s.x, 300);
    EXPECT_EQ(s.y, 17);
    // An unreadable and a missing picture both fall back to 32 x 32. Three failing calls for two
    // names leave two console lines, as a repeated name is not reported again.
    for (const char* bad : {"junk.png", "absent.png", "absent.png"}) {
        Vec2 f = assets.imageSize(bad);
        EXPECT_EQ(f.x, 32);
        EXPECT_EQ(f.y, 32);
    }
    EXPECT_EQ(console.lines().size(), 2u);
    EXPECT_TRUE(assets.exists("tile.png"));
    EXPECT_FALSE(assets.exists("absent.png"));
    std::filesystem::remove_all(dir);
}

TEST(Assets, LocateFindsTheFolderWithAManifest) {
    auto root = freshDir("locate");
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share" / "tarvoss");
    std::ofstream(root / "share" / "tarvoss" / "manifest.txt") << "x\n";
    // This file is never created: the search works from the path alone, starting at the folder
    // that holds it.
    auto exe = root / "bin" / "tarvoss";
    // The expected path is made canonical because the temporary directory may be reached through a
    // symbolic link.
    EXPECT_EQ(tv::Assets::locate(exe), std::filesystem::canonical(root / "share" / "tarvoss"));
    // Both folders now have a manifest, and the one beside the program wins over the shared one.
    std::filesystem::create_directories(root / "bin" / "assets");
    std::ofstream(root / "bin" / "assets" / "manifest.txt") << "x\n";
    EXPECT_EQ(tv::Assets::locate(exe), std::filesystem::canonical(root / "bin" / "assets"));
    std::filesystem::remove_all(root);

    auto debian = freshDir("locate-games");  // the package's /usr/games and /usr/share/games
    std::filesystem::create_directories(debian / "games");
    std::filesystem::create_directories(debian / "share" / "games" / "tarvoss");
    std::ofstream(debian / "share" / "games" / "tarvoss" / "manifest.txt") << "x\n";
    EXPECT_EQ(tv::Assets::locate(debian / "games" / "tarvoss"),
              std::filesystem::canonical(debian / "share" / "games" / "tarvoss"));
    std::filesystem::remove_all(debian);
}

// --- banner advert --------------------------------------------------------------------------------

TEST(Advert, BannerStripGoesOnTopAndAwayAndEveryRequestIsLogged) {
    Screen sc;
    tv::Advert ads(sc.display, sc.console);
    ads.init("inneractive", "app-1");
    // Covers x 0..854 and y 0..480, the strip's place included, so the banner has to come after it
    // in drawing order.
    sc.display.newRect(427, 240, 854, 480);
    ads.show("banner", 0, 0, 60);
    ASSERT_TRUE(ads.isShowing());
    // A reference to a slot in the stage's list, used only until the next call that may change
    // that list.
    const auto& banner = sc.display.stage().children().back();
    EXPECT_TRUE(banner->isShown());
    tv::Rect r = banner->screenBounds();
    EXPECT_NEAR(r.x, 0, 1);
    EXPECT_NEAR(r.y, 0, 1);
    EXPECT_NEAR(r.w, 320, 1);
    EXPECT_NEAR(r.h, 50, 1);
    ads.show("banner", 0, 0, 60);  // shown again: still one strip
    EXPECT_EQ(sc.display.stage().numChildren(), 2u);
    ads.hide();
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(sc.display.stage().numChildren(), 1u);
    // Hiding when nothing is shown leaves the tree alone but is still logged.
    ads.hide();
    // The whole log is compared, so it also proves that nothing else wrote to the console.
    EXPECT_EQ(sc.console.lines(), (std::vector<std::string>{"ads.init inneractive app-1", "ads.show banner 0 0 60",
                                                            "ads.show banner 0 0 60", "ads.hide", "ads.hide"}));
}

TEST(Advert, WithoutAProviderTheBannerIsKeptButDrawsNothing) {
    Screen sc;
    tv::Advert ads(sc.display, sc.console);
    ads.init("inneractive", "");
    ads.show("banner", 0, 0, 60);
    EXPECT_TRUE(ads.isShowing());
    // The strip still takes its place in the tree, which lets isShowing and hide work as usual;
    // only its width is 0.
    EXPECT_EQ(sc.display.stage().numChildren(), 1u);
    EXPECT_EQ(sc.display.stage().children().back()->screenBounds().w, 0);  // nothing in the strip
    ads.hide();
    EXPECT_FALSE(ads.isShowing());
}

// --- redraw fingerprint ---------------------------------------------------------------------------

TEST(Fingerprint, ChangesWithWhatIsDrawnOnly) {
    Screen sc;
    auto g = sc.display.newGroup();
    auto r = sc.display.newRect(10, 10, 5, 5, g.get());
    auto s = sc.display.newSprite({"s.png", 8, 8, 4}, {{"run", 1, 4, 400, 0}}, g.get());
    auto t = sc.display.newText("12", 50, 50, tv::Font::Calibri, 12, g.get());
    std::uint64_t base = sc.display.fingerprint();
    // Asking must not alter the result, or an unchanged screen would look changed each time.
    EXPECT_EQ(sc.display.fingerprint(), base);

    // The changes pile up in this order, each compared with the state just before it. Hiding r has
    // to come last, since changes to it would no longer be drawn afterwards.
    const std::function<void()> changes[] = {
        [&] { r->x += 1; },           [&] { r->fill = {1, 2, 3}; }, [&] { g->alpha = 0.5f; },
        [&] { s->setFrame(2); },      [&] { t->setText("13"); },    [&] { r->toFront(); },
        [&] { r->isVisible = false; }};
    for (const auto& change : changes) {
        std::uint64_t before = sc.display.fingerprint();
        change();
        EXPECT_NE(sc.display.fingerprint(), before);
    }
    std::uint64_t hidden = sc.display.fingerprint();
    r->x += 100;  // moving what is not drawn changes nothing on screen
    EXPECT_EQ(sc.display.fingerprint(), hidden);
}

}  // namespace
