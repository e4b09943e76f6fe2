// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display list: a tree of groups and drawable objects, positioned by their centres in
// the 854 x 480 logical screen (or in their parent group's coordinates).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace tv {

class Group;
class Body;
class Assets;
class Fonts;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase phase);  // "began", "moved", "ended", "cancelled"

class DisplayObject;

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;            // screen point now
    float xStart = 0, yStart = 0;  // screen point where the touch began
    int id = 0;                    // which finger
    DisplayObject* target = nullptr;
};

struct TapEvent {
    float x = 0, y = 0;
    DisplayObject* target = nullptr;
};

// A handler returns true when it took the event; false lets it fall through to what lies below.
using TouchHandler = std::function<bool(const TouchEvent&)>;
using TapHandler = std::function<bool(const TapEvent&)>;

enum class DisplayKind { Group, Image, Sprite, Text, Line, Rect };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(DisplayKind kind) : kind_(kind) {}
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    float x = 0, y = 0;
    float rotation = 0;  // degrees, clockwise
    float xScale = 1, yScale = 1;
    float alpha = 1;
    bool isVisible = true;
    // When 0 or more, the opacity it is drawn with instead of alpha and isVisible: a picture
    // for one onlooker that leaves the object's own state (and what hit tests see) alone.
    float drawnAlpha = -1;
    float shownAlpha() const { return drawnAlpha >= 0 ? drawnAlpha : (isVisible ? alpha : 0); }
    std::string name;
    TouchHandler onTouch;
    TapHandler onTap;
    std::any user;  // what the game hangs on the object, such as the unit it shows

    DisplayKind kind() const { return kind_; }
    Group* parent() const { return parent_; }
    // Unscaled size of the content; the object spans [-w/2, w/2] x [-h/2, h/2] around (x, y).
    virtual Vec2 size() const { return {0, 0}; }
    float width() const { return size().x; }
    float height() const { return size().y; }

    void toFront();
    void toBack();
    // Takes the object out of its parent, and destroys its physics body (and those of its
    // descendants). The object itself lives on while someone holds it.
    void removeSelf();

    Affine localTransform() const { return Affine::of(x, y, rotation, xScale, yScale); }
    Affine screenTransform() const;  // local coordinates -> screen points
    Vec2 localToScreen(Vec2 p) const { return screenTransform().apply(p); }
    Vec2 screenToLocal(Vec2 p) const { return screenTransform().inverse().apply(p); }
    // Visible and opaque enough to be touched, together with every ancestor; attached to a root.
    bool isShown() const;
    bool hitTest(Vec2 screenPoint) const;
    Rect screenBounds() const;  // axis-aligned box of the object on screen
    // The box the object covers in its own coordinates: the centred box of size(), a line's
    // points widened by its stroke, a group's children together.
    Rect localBounds() const;

    Body* body() const { return body_; }

private:
    friend class Group;
    friend class PhysicsWorld;
    DisplayKind kind_;
    Group* parent_ = nullptr;
    Body* body_ = nullptr;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
public:
    Group() : DisplayObject(DisplayKind::Group) {}
    ~Group() override;
    void insert(const ObjectPtr& child);              // on top
    void insertAt(std::size_t index, const ObjectPtr& child);  // 0 = bottom
    void remove(DisplayObject* child);                // detach without touching its body
    const std::vector<ObjectPtr>& children() const { return children_; }
    std::size_t numChildren() const { return children_.size(); }
    Vec2 size() const override;  // extent of the children around the origin
    bool isRoot = false;         // the stage: screen space starts here
    // A camera's layer: where it is drawn, its offset is rounded to whole device pixels, so a
    // pan moves the picture by whole pixels and the last frame's picture can be reused shifted.
    // That shows it up to half a pixel off its exact place; where it is, what a tap hits and
    // every rule keep the exact offset.
    bool drawnOnWholePixels = false;
    // Rises whenever an object is put into, taken out of or moved within the tree that has
    // this group at its top.
    std::uint64_t treeVersion() const { return treeVersion_; }

private:
    friend class DisplayObject;
    void noteTreeChanged();
    std::vector<ObjectPtr> children_;
    std::uint64_t treeVersion_ = 0;
};

class Image : public DisplayObject {
public:
    Image(std::string file, Vec2 naturalSize)
        : DisplayObject(DisplayKind::Image), file(std::move(file)), natural(naturalSize) {}
    Vec2 size() const override { return natural; }
    std::string file;
    Vec2 natural;
};

// A named frame set of a sprite sheet: frames start .. start + count - 1 (1-based within the
// sheet), one cycle lasting timeMs; loopCount 0 loops for ever, n plays n cycles then stops.
struct FrameSet {
    std::string name;
    int start = 1;
    int count = 1;
    double timeMs = 1000;
    int loopCount = 0;
};

// A sheet is a grid of equal frames; frame sizes may be fractional (69.333 x 130).
struct SheetSpec {
    std::string file;
    float frameWidth = 0;
    float frameHeight = 0;
    int frameCount = 1;
};

class Sprite : public DisplayObject {
public:
    Sprite(SheetSpec sheet, std::vector<FrameSet> sets, Vec2 sheetSize);
    Vec2 size() const override { return {sheet.frameWidth, sheet.frameHeight}; }

    void setSequence(const std::string& setName);  // selects a frame set, shows its first frame
    void play();
    void pause();
    void setFrame(int indexInSet);  // 1-based within the current frame set
    int frame() const { return frameInSet_; }                // 1-based within the set
    int sheetFrame() const;                                  // 1-based within the sheet
    const std::string& sequence() const { return sets_[current_].name; }
    bool isPlaying() const { return playing_; }
    bool loopsForever() const { return loopsForever_; }  // never ends, never calls onEnded
    Rect frameRect() const;  // source rectangle of the shown frame in sheet pixels
    void advance(double ms);  // runs the animation; called once per frame
    bool endsWithin(double ms) const;  // advancing by ms would finish it (and call onEnded)
    std::function<void()> onEnded;  // a finite frame set played to its end

    SheetSpec sheet;
    Vec2 sheetSize;

private:
    friend class Display;
    void noteRunningChanged();  // started, stopped or switched sets: the stage's walk looks again
    const FrameSet& set() const { return sets_[current_]; }
    double frameMs() const;
    bool finished() const;  // a finite set has played all its cycles
    std::vector<FrameSet> sets_;
    std::size_t current_ = 0;
    int frameInSet_ = 1;
    bool playing_ = false;
    bool loopsForever_ = false;  // of the current set; kept here, as every step asks it of every sprite
    double elapsed_ = 0;
    std::shared_ptr<std::uint64_t> runningChanges_;  // the display's count; none for a sprite made apart
};

enum class Font { Stencil, Calibri };
const char* fontName(Font font);

// A rounded box drawn behind a text, padded around its block. It is part of the text's drawing
// only: it moves, scales, fades, hides and goes with its text, and takes no touches of its own.
struct TextBacking {
    bool shown = false;
    Color fill{0, 0, 0};
    float alpha = 1;
    float padX = 0, padY = 0;
    float cornerRadius = 0;
};

class Text : public DisplayObject {
public:
    Text(Fonts& fonts, std::string text, Font font, float size);
    Vec2 size() const override;
    void setText(std::string text);
    const std::string& text() const { return text_; }
    Font font;
    float fontSize;
    Color color{0, 0, 0};
    enum class Align { Left, Center, Right } align = Align::Center;  // of lines within the block
    TextBacking backing;
    // The box the text and its backing cover, in the text's own coordinates and on the screen.
    // The backing hugs the letters: spaces that lead or trail a line are left out of it.
    Rect drawnBounds() const;
    Rect drawnScreenBounds() const;

private:
    struct InkSpan {
        float left = 0, right = 0;  // from the block's left edge
    };
    InkSpan inkSpan() const;
    Fonts& fonts_;
    std::string text_;
    mutable std::string inkOf_;  // the text, font, size and alignment the span was measured for
    mutable InkSpan ink_;
    mutable Vec2 measured_{-1, -1};
    mutable Font measuredFont_ = Font::Calibri;
    mutable float measuredSize_ = -1;
};

class Line : public DisplayObject {
public:
    Line() : DisplayObject(DisplayKind::Line) {}
    Vec2 size() const override;
    std::vector<Vec2> points;  // in the line's own coordinates
    Color color{255, 255, 255};
    float strokeWidth = 1;
};

class RectShape : public DisplayObject {
public:
    RectShape(float w, float h, float cornerRadius)
        : DisplayObject(DisplayKind::Rect), w(w), h(h), cornerRadius(cornerRadius) {}
    Vec2 size() const override { return {w, h}; }
    float w, h, cornerRadius;
    Color fill{255, 255, 255};
    float fillAlpha = 1;  // 0 for an outline only
    Color stroke{0, 0, 0};
    float strokeWidth = 0;
};

// Makes display objects, knowing the asset sizes and the fonts. Every new object is put on
// top of the given parent (the stage when none is given).
class Display {
public:
    Display(Assets& assets, Fonts& fonts);
    Group& stage() { return *stage_; }
    const std::shared_ptr<Group>& stagePtr() const { return stage_; }

    std::shared_ptr<Group> newGroup(Group* parent = nullptr);
    std::shared_ptr<Image> newImage(const std::string& file, float x, float y, Group* parent = nullptr);
    std::shared_ptr<Sprite> newSprite(const SheetSpec& sheet, std::vector<FrameSet> sets, Group* parent = nullptr);
    std::shared_ptr<Text> newText(const std::string& text, float x, float y, Font font, float size,
                                  Group* parent = nullptr);
    std::shared_ptr<Line> newLine(Vec2 from, Vec2 to, Group* parent = nullptr);
    std::shared_ptr<RectShape> newRect(float x, float y, float w, float h, Group* parent = nullptr);
    std::shared_ptr<RectShape> newRoundedRect(float x, float y, float w, float h, float radius,
                                              Group* parent = nullptr);

    void advanceAnimations(double ms);  // every sprite on the stage
    // Nothing draws the stage now (a simulation, or a replay behind an opaque cover): what
    // only shows may be left undone, such as the frames of animations that loop for ever.
    bool unseen = false;
    // A cheap fingerprint of everything drawn; the window redraws only when it changes.
    std::uint64_t fingerprint() const;

    Assets& assets() { return assets_; }
    Fonts& fonts() { return fonts_; }

private:
    Group& parentOr(Group* parent) { return parent ? *parent : *stage_; }
    Assets& assets_;
    Fonts& fonts_;
    std::shared_ptr<Group> stage_;
    void findRunning();
    // The stage's sprites, bottom to top, as they were at its tree version spritesVersion_.
    std::vector<Sprite*> sprites_;
    std::uint64_t spritesVersion_ = UINT64_MAX;  // none yet
    // Where in sprites_ the ones that an advance would change are, bottom to top, as they were
    // when the count of starts and stops was runningSeen_ and unseen was runningUnseen_.
    std::vector<std::size_t> running_;
    std::shared_ptr<std::uint64_t> runningChanges_ = std::make_shared<std::uint64_t>(0);
    std::uint64_t runningSeen_ = UINT64_MAX;
    std::uint64_t runningVersion_ = UINT64_MAX;
    bool runningUnseen_ = false;
};

// A fingerprint of what a leaf object shows (picture, frame, words, points or box), leaving
// out where it stands and how opaque it is.
std::uint64_t lookFingerprint(const DisplayObject& obj);

// Visits every object of a tree, parents before children, bottom to top.
void forEachObject(DisplayObject& root, const std::function<void(DisplayObject&)>& fn);

}  // namespace tv
