// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Display.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/Assets.h"
#include "platform/Fonts.h"
#include "platform/Physics.h"

namespace tv {

// Builds the tree of drawable objects, edits it, and answers where things lie, what a point hits
// and whether the picture changed. A group owns its children through shared pointers while a child
// holds a plain pointer back, so edits go through the group to keep both sides in step. Structural
// edits raise a counter on the tree's topmost group, and sprites raise a second one when they
// start or stop. The animation step compares both counters with those of its cached sprite lists
// and rebuilds the lists only when they differ. Fingerprints hash what would be drawn, leaving
// hidden subtrees out.
const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    // An enum can hold a value that matches no case; without this the function would run off its
    // end, which is undefined behaviour.
    return "cancelled";
}

const char* fontName(Font font) { return font == Font::Stencil ? "Stencil" : "Calibri"; }

namespace {

// Reads the object's own state and leaves drawnAlpha out, so a drawing override changes neither
// hit tests nor isShown.
bool isDrawnAtAll(const DisplayObject& obj) { return obj.isVisible && obj.alpha > 0; }

Rect boundsOfPoints(const Vec2* pts, std::size_t n) {
    if (n == 0) return {};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (std::size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, pts[i].x);
        x1 = std::max(x1, pts[i].x);
        y0 = std::min(y0, pts[i].y);
        y1 = std::max(y1, pts[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// All four corners are mapped because under rotation any of them can become the extreme one: a 10
// x 20 box turned by 90 degrees comes back as 20 x 10.
Rect transformedBox(const Affine& m, const Rect& r) {
    Vec2 corners[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                       m.apply({r.x + r.w, r.y + r.h})};
    return boundsOfPoints(corners, 4);
}

// An empty box still counts as a point: {0, 0, 0, 0} with {10, 10, 5, 5} gives {0, 0, 15, 15}.
// Callers therefore start from their first child's box and not from an empty one.
Rect unite(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// ---- DisplayObject ----

DisplayObject::~DisplayObject() {
    // The derived part of the object is already gone here, so the world can use nothing but
    // DisplayObject's own members, and a virtual call such as size() would reach the base version.
    if (body_) body_->world_.removeBody(*this);
    body_ = nullptr;
}

void DisplayObject::toFront() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    // Searched from the top: what is brought to the front again and again is already near it,
    // so the search and the shift stay short however many children lie below.
    auto it = std::find_if(kids.rbegin(), kids.rend(), [this](const ObjectPtr& c) { return c.get() == this; });
    if (it == kids.rend()) return;
    // A reverse iterator's base is one past its element, so prev gives the element itself. Moving
    // B in [A, B, C, D] leaves [A, C, D, B]; the others keep their order.
    std::rotate(std::prev(it.base()), it.base(), kids.end());
    parent_->noteTreeChanged();
}

void DisplayObject::toBack() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    auto it = std::find_if(kids.begin(), kids.end(), [this](const ObjectPtr& c) { return c.get() == this; });
    if (it == kids.end()) return;
    // Rotates just the stretch up to the object: moving C in [A, B, C, D] gives [C, A, B, D].
    std::rotate(kids.begin(), it, it + 1);
    parent_->noteTreeChanged();
}

void DisplayObject::removeSelf() {
    ObjectPtr keepAlive = weak_from_this().lock();  // the parent may hold the last reference
    // The lambda is handed itself as an argument because it has no name to call itself by.
    // Clearing body_ keeps the destructor from removing the same body a second time.
    auto removeBodies = [](DisplayObject& obj, auto& self) -> void {
        if (obj.body_) obj.body_->world_.removeBody(obj);
        obj.body_ = nullptr;
        if (obj.kind_ == DisplayKind::Group)
            for (const ObjectPtr& child : static_cast<Group&>(obj).children_) self(*child, self);
    };
    removeBodies(*this, removeBodies);
    // Comes after the bodies are gone, since Group::remove detaches and leaves physics alone.
    if (parent_) parent_->remove(this);
}

Affine DisplayObject::screenTransform() const {
    // Composes from the inside out: own placement first, then one ancestor after another. A child
    // at (10, 0) in an unrotated group at (100, 50) with scale 2 has its centre at (120, 50).
    Affine m = localTransform();
    for (const Group* g = parent_; g; g = g->parent_) m = m.then(g->localTransform());
    return m;
}

bool DisplayObject::isShown() const {
    const DisplayObject* top = this;
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (!isDrawnAtAll(*o)) return false;
        top = o;
    }
    // A detached tree can pass the checks above and yet be on no screen, so the topmost object
    // must also be a root group.
    return top->kind_ == DisplayKind::Group && static_cast<const Group*>(top)->isRoot;
}

Rect DisplayObject::localBounds() const {
    switch (kind_) {
        case DisplayKind::Group: {
            const auto& kids = static_cast<const Group*>(this)->children();
            if (kids.empty()) return {};
            // Hidden children count towards the extent too, and an empty child group adds the
            // point where it stands.
            Rect r = transformedBox(kids[0]->localTransform(), kids[0]->localBounds());
            for (std::size_t i = 1; i < kids.size(); ++i)
                r = unite(r, transformedBox(kids[i]->localTransform(), kids[i]->localBounds()));
            return r;
        }
        case DisplayKind::Line: {
            const auto* line = static_cast<const Line*>(this);
            Rect r = boundsOfPoints(line->points.data(), line->points.size());
            // Half the stroke lies on either side of the points: (0, 0) to (10, 0) with a stroke
            // of 4 covers {-2, -2, 14, 4}.
            float half = line->strokeWidth / 2;
            return {r.x - half, r.y - half, r.w + 2 * half, r.h + 2 * half};
        }
        default: {
            Vec2 s = size();
            return {-s.x / 2, -s.y / 2, s.x, s.y};
        }
    }
}

// Answers by geometry for the object it is called on, without asking whether that object or its
// ancestors are visible; isShown tells that. Below a group, undrawn children are skipped, and the
// gaps between children don't count as hits.
bool DisplayObject::hitTest(Vec2 screenPoint) const {
    if (kind_ == DisplayKind::Group) {
        for (const ObjectPtr& child : static_cast<const Group*>(this)->children())
            if (isDrawnAtAll(*child) && child->hitTest(screenPoint)) return true;
        return false;
    }
    Affine m = screenTransform();
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // squashed flat: covers nothing
    // The point is brought into local coordinates rather than the box onto the screen, so the
    // empty corners around a rotated object are not hit.
    return localBounds().contains(m.inverse().apply(screenPoint));
}

Rect DisplayObject::screenBounds() const {
    if (kind_ == DisplayKind::Group) {
        const auto& kids = static_cast<const Group*>(this)->children();
        if (kids.empty()) {
            Vec2 o = localToScreen({0, 0});
            return {o.x, o.y, 0, 0};
        }
        // Leaves are boxed with their full transform and then united. Boxing the group's local box
        // instead would box twice and come out too large under rotation.
        Rect r = kids[0]->screenBounds();
        for (std::size_t i = 1; i < kids.size(); ++i) r = unite(r, kids[i]->screenBounds());
        return r;
    }
    return transformedBox(screenTransform(), localBounds());
}

// ---- Group ----

Group::~Group() {
    // Children held elsewhere outlive the group, and their plain parent pointers would dangle.
    for (const ObjectPtr& child : children_) child->parent_ = nullptr;
}

void Group::insert(const ObjectPtr& child) { insertAt(children_.size(), child); }

void Group::insertAt(std::size_t index, const ObjectPtr& child) {
    if (!child) return;
    for (const DisplayObject* g = this; g; g = g->parent_)
        if (g == child.get()) return;  // a group inside itself would be a loop
    ObjectPtr keep = child;  // the caller's reference may live in the old parent's list
    if (keep->parent_) keep->parent_->remove(keep.get());
    // Clamped after the removal, as the list may just have shrunk: putting A on top of its own
    // group [A, B, C] asks for index 3, but [B, C] ends at 2. An index within the same group thus
    // counts positions without the child.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->parent_ = this;
    noteTreeChanged();
}

void Group::remove(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const ObjectPtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    ObjectPtr keep = *it;  // destroyed, if it must be, once the list is consistent again
    keep->parent_ = nullptr;
    children_.erase(it);
    noteTreeChanged();
}

// Only the topmost group's counter rises, so a version read from an inner group says nothing about
// changes below it.
void Group::noteTreeChanged() {
    Group* top = this;
    while (top->parent_) top = top->parent_;
    ++top->treeVersion_;
}

Vec2 Group::size() const {
    Rect r = localBounds();
    return {r.w, r.h};
}

// ---- Sprite ----

Sprite::Sprite(SheetSpec sheetIn, std::vector<FrameSet> sets, Vec2 sheetSizeIn)
    : DisplayObject(DisplayKind::Sprite), sheet(std::move(sheetIn)), sheetSize(sheetSizeIn), sets_(std::move(sets)) {
    sheet.frameCount = std::max(1, sheet.frameCount);
    if (sets_.empty()) sets_.push_back({"default", 1, sheet.frameCount, 1000, 0});
    // The count divides in frameMs, is the modulus in advance and the upper bound of a clamp that
    // starts at 1; zero would break all three.
    for (FrameSet& s : sets_) s.count = std::max(1, s.count);
    loopsForever_ = set().loopCount <= 0;
}

double Sprite::frameMs() const {
    const FrameSet& s = set();
    // Without a cycle time the set runs at 30 frames a second: 15 frames take 500 ms. With one,
    // the frames share it equally, so 8 frames in 400 ms last 50 ms apiece.
    double cycle = s.timeMs > 0 ? s.timeMs : s.count * 1000.0 / 30.0;
    return cycle / s.count;
}

bool Sprite::endsWithin(double ms) const {
    if (!playing_ || ms <= 0 || loopsForever_) return false;
    const FrameSet& s = set();
    // Must use the same limit and slack as finished(), because advanceAnimations takes false to
    // mean that no onEnded will run. For 2 cycles of 500 ms with 990 ms elapsed, a step of 16.7 ms
    // ends it. The slack absorbs rounding from adding up many steps.
    return elapsed_ + ms >= frameMs() * s.count * s.loopCount - 1e-9;
}

bool Sprite::finished() const {
    const FrameSet& s = set();
    return s.loopCount > 0 && elapsed_ >= frameMs() * s.count * s.loopCount - 1e-9;
}

void Sprite::noteRunningChanged() {
    if (runningChanges_) ++*runningChanges_;
}

// Leaves the sprite stopped, so play() has to follow. Choosing the current set again rewinds it,
// and an unknown name changes nothing.
void Sprite::setSequence(const std::string& setName) {
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        if (sets_[i].name != setName) continue;
        current_ = i;
        loopsForever_ = set().loopCount <= 0;
        frameInSet_ = 1;
        elapsed_ = 0;
        playing_ = false;
        noteRunningChanged();
        return;
    }
}

void Sprite::play() {
    // Resets the elapsed time as well; otherwise the next advance would find the set finished and
    // end it again at once. A sprite paused midway goes on from where it was.
    if (finished()) setFrame(1);  // a finished set plays again from the start
    if (!playing_) noteRunningChanged();
    playing_ = true;
}

void Sprite::pause() {
    if (playing_) noteRunningChanged();
    playing_ = false;
}

void Sprite::setFrame(int indexInSet) {
    frameInSet_ = std::clamp(indexInSet, 1, set().count);
    // Keeps time in step with the frame, so the next advance goes on from here: frame 3 at 50 ms a
    // frame starts at 100 ms. Cycles already played are forgotten.
    elapsed_ = (frameInSet_ - 1) * frameMs();
}

// A set may reach past the sheet: start 5 at its frame 4 asks for 8, which a sheet of 6 frames
// shows as 6.
int Sprite::sheetFrame() const { return std::clamp(set().start + frameInSet_ - 1, 1, sheet.frameCount); }

Rect Sprite::frameRect() const {
    float fw = sheet.frameWidth, fh = sheet.frameHeight;
    if (fw <= 0 || fh <= 0) return {0, 0, sheetSize.x, sheetSize.y};
    // The small addition keeps a rounded-up frame width from losing a column: 208 / 69.334 is just
    // under 3 and still gives 3.
    int cols = std::max(1, static_cast<int>(std::floor(sheetSize.x / fw + 0.01f)));
    int i = sheetFrame() - 1;
    int col = i % cols, row = i / cols;
    // Edges are rounded, not widths, so neighbouring frames share an edge without gap or overlap:
    // a width of 69.333 gives edges 0, 69, 139, 208.
    float x0 = std::round(col * fw), x1 = std::round((col + 1) * fw);
    float y0 = std::round(row * fh), y1 = std::round((row + 1) * fh);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Sprite::advance(double ms) {
    if (!playing_ || ms <= 0) return;
    elapsed_ += ms;
    const FrameSet& s = set();
    if (finished()) {
        // Pinned to the exact end, so finished() holds until a rewind. All state is settled before
        // the handler runs, so a play() in there starts afresh and isn't overwritten afterwards.
        elapsed_ = frameMs() * s.count * s.loopCount;
        frameInSet_ = s.count;
        playing_ = false;
        noteRunningChanged();
        if (onEnded) {
            auto ended = onEnded;  // the handler may replace onEnded or remove this sprite
            ended();
        }
        return;
    }
    // Counts frames over all cycles, then wraps: 4 frames of 50 ms at 230 ms give step 4, which is
    // frame 1 again. The slack stops a rounding error from showing a frame one step late.
    long step = static_cast<long>(std::floor(elapsed_ / frameMs() + 1e-9));
    frameInSet_ = static_cast<int>(step % s.count) + 1;
}

// ---- Text ----

Text::Text(Fonts& fonts, std::string text, Font fontIn, float size)
    : DisplayObject(DisplayKind::Text), font(fontIn), fontSize(size), fonts_(fonts), text_(std::move(text)) {}

Vec2 Text::size() const {
    // A negative width marks the measurement as stale. Font and size are public fields that can
    // change without a call, so they are compared here, while setText resets the mark.
    if (measured_.x < 0 || measuredFont_ != font || measuredSize_ != fontSize) {
        measured_ = fonts_.measure(text_, font, fontSize);
        measuredFont_ = font;
        measuredSize_ = fontSize;
    }
    return measured_;
}

namespace {

// Where the letters of one line begin and end, from the line's own left edge; nothing for a
// line of spaces.
std::optional<std::pair<float, float>> inkOfLine(Fonts& fonts, const std::string& line, Font font, float size) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = line.find_last_not_of(' ');
    const float lead = first > 0 ? fonts.measure(line.substr(0, first), font, size).x : 0;
    // The right edge is measured from the start of the line, leading spaces included, so both
    // values share one origin. For "  ab " they are the width of two spaces and the width of "
    // ab".
    return std::make_pair(lead, fonts.measure(line.substr(0, last + 1), font, size).x);
}

}  // namespace

Text::InkSpan Text::inkSpan() const {
    const float blockW = size().x;
    // Alignment belongs in the key because it shifts shorter lines within the block. As the text
    // is in it too, setText needs no reset for this cache.
    std::string key = text_ + '\0' + std::to_string(static_cast<int>(font)) + '/' + std::to_string(fontSize) + '/' +
                      std::to_string(static_cast<int>(align));
    if (key == inkOf_) return ink_;
    // Starts inside out, so the first line with letters sets both edges; if no line has any, it
    // stays inverted and is caught after the loop.
    InkSpan span{blockW, 0};
    for (std::size_t start = 0; start <= text_.size();) {
        const std::size_t end = std::min(text_.find('\n', start), text_.size());
        const std::string line = text_.substr(start, end - start);
        if (auto ink = inkOfLine(fonts_, line, font, fontSize)) {
            const float lineW = fonts_.measure(line, font, fontSize).x;
            // In a block 100 wide, a line of 60 starts at 0, 40 or 20 for left, right or centre.
            const float offset = align == Align::Left ? 0 : align == Align::Right ? blockW - lineW : (blockW - lineW) / 2;
            span.left = std::min(span.left, offset + ink->first);
            span.right = std::max(span.right, offset + ink->second);
        }
        start = end + 1;
    }
    if (span.right < span.left) span = {0, blockW};  // nothing but spaces
    inkOf_ = std::move(key);
    ink_ = span;
    return span;
}

Rect Text::drawnBounds() const {
    Rect r = localBounds();
    if (!backing.shown) return r;
    const InkSpan ink = inkSpan();
    // Ink is measured from the block's left edge, which lies at r.x. With a block of 100, ink from
    // 10 to 80 and padX 5, the box starts at -50 + 10 - 5 = -45 and is 80 wide.
    return {r.x + ink.left - backing.padX, r.y - backing.padY, ink.right - ink.left + 2 * backing.padX,
            r.h + 2 * backing.padY};
}

Rect Text::drawnScreenBounds() const { return transformedBox(screenTransform(), drawnBounds()); }

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    measured_ = {-1, -1};
}

// ---- Line ----

Vec2 Line::size() const {
    // The stroke is left out, and the points need not be centred on the origin, which is why
    // localBounds treats lines apart.
    Rect r = boundsOfPoints(points.data(), points.size());
    return {r.w, r.h};
}

// ---- Display ----

Display::Display(Assets& assets, Fonts& fonts) : assets_(assets), fonts_(fonts), stage_(std::make_shared<Group>()) {
    stage_->isRoot = true;
}

std::shared_ptr<Group> Display::newGroup(Group* parent) {
    auto g = std::make_shared<Group>();
    parentOr(parent).insert(g);
    return g;
}

std::shared_ptr<Image> Display::newImage(const std::string& file, float x, float y, Group* parent) {
    auto img = std::make_shared<Image>(file, assets_.imageSize(file));
    img->x = x;
    img->y = y;
    parentOr(parent).insert(img);
    return img;
}

std::shared_ptr<Sprite> Display::newSprite(const SheetSpec& sheet, std::vector<FrameSet> sets, Group* parent) {
    auto sprite = std::make_shared<Sprite>(sheet, std::move(sets), assets_.imageSize(sheet.file));
    // Sharing the counter lets a later play() or pause() reach findRunning. A sprite built without
    // it would start unnoticed until something else changed.
    sprite->runningChanges_ = runningChanges_;
    parentOr(parent).insert(sprite);
    return sprite;
}

std::shared_ptr<Text> Display::newText(const std::string& text, float x, float y, Font font, float size,
                                       Group* parent) {
    auto t = std::make_shared<Text>(fonts_, text, font, size);
    t->x = x;
    t->y = y;
    parentOr(parent).insert(t);
    return t;
}

std::shared_ptr<Line> Display::newLine(Vec2 from, Vec2 to, Group* parent) {
    // Placed at its first point, so x, y and rotation work around where the line starts.
    auto line = std::make_shared<Line>();
    line->x = from.x;
    line->y = from.y;
    line->points = {{0, 0}, {to.x - from.x, to.y - from.y}};
    parentOr(parent).insert(line);
    return line;
}

std::shared_ptr<RectShape> Display::newRect(float x, float y, float w, float h, Group* parent) {
    return newRoundedRect(x, y, w, h, 0, parent);
}

std::shared_ptr<RectShape> Display::newRoundedRect(float x, float y, float w, float h, float radius,
                                                   Group* parent) {
    auto r = std::make_shared<RectShape>(w, h, radius);
    r->x = x;
    r->y = y;
    parentOr(parent).insert(r);
    return r;
}

namespace {

// Hidden sprites are collected too, so their animations keep time while out of sight.
void collectSprites(DisplayObject& obj, std::vector<Sprite*>& out) {
    if (obj.kind() == DisplayKind::Sprite) {
        out.push_back(static_cast<Sprite*>(&obj));
    } else if (obj.kind() == DisplayKind::Group) {
        for (const ObjectPtr& child : static_cast<Group&>(obj).children()) collectSprites(*child, out);
    }
}

// FNV-1a over the bytes of what is drawn.
struct Fingerprint {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
    void add(const std::string& s) {
        // The length goes in first, so "ab" then "c" hashes differently from "a" then "bc".
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(Color c) {
        std::uint8_t rgb[3] = {c.r, c.g, c.b};
        bytes(rgb, 3);
    }
    template <class... T>
    void addAll(const T&... v) { (add(v), ...); }
};

// What a leaf object shows, apart from where and how opaque: its picture, frame, words, points
// or box.
void lookOf(const DisplayObject& obj, Fingerprint& fp) {
    switch (obj.kind()) {
        case DisplayKind::Group: break;
        case DisplayKind::Image: {
            const auto& img = static_cast<const Image&>(obj);
            fp.add(img.file);
            fp.add(img.natural.x);
            fp.add(img.natural.y);
            break;
        }
        case DisplayKind::Sprite: {
            const auto& s = static_cast<const Sprite&>(obj);
            fp.add(s.sheet.file);
            // The frame shown is hashed, not the elapsed time, so steps within one frame leave the
            // fingerprint alone.
            fp.add(s.sheetFrame());
            fp.add(s.sheet.frameWidth);
            fp.add(s.sheet.frameHeight);
            break;
        }
        case DisplayKind::Text: {
            const auto& t = static_cast<const Text&>(obj);
            fp.add(t.text());
            fp.add(static_cast<int>(t.font));
            fp.add(t.fontSize);
            fp.add(t.color);
            fp.add(static_cast<int>(t.align));
            fp.add(t.backing.shown);
            // A hidden backing's settings are left out, since changing them changes nothing on
            // screen.
            if (t.backing.shown) {
                fp.add(t.backing.fill);
                fp.add(t.backing.alpha);
                fp.add(t.backing.padX);
                fp.add(t.backing.padY);
                fp.add(t.backing.cornerRadius);
            }
            break;
        }
        case DisplayKind::Line: {
            const auto& l = static_cast<const Line&>(obj);
            fp.add(l.points.size());
            for (Vec2 p : l.points) {
                fp.add(p.x);
                fp.add(p.y);
            }
            fp.add(l.color);
            fp.add(l.strokeWidth);
            break;
        }
        case DisplayKind::Rect: {
            const auto& r = static_cast<const RectShape&>(obj);
            fp.addAll(r.w, r.h, r.cornerRadius, r.fill, r.fillAlpha, r.stroke, r.strokeWidth);
            break;
        }
    }
}

void fingerprintOf(const DisplayObject& obj, Fingerprint& fp) {
    fp.add(static_cast<int>(obj.kind()));
    // A hidden object adds just its kind and a mark and cuts off its subtree, so changes beneath a
    // hidden group cause no redraw, while hiding or showing it does.
    if (obj.shownAlpha() <= 0) {
        fp.add('-');
        return;
    }
    fp.addAll(obj.x, obj.y, obj.rotation, obj.xScale, obj.yScale, obj.alpha, obj.drawnAlpha);
    if (obj.kind() != DisplayKind::Group) return lookOf(obj, fp);
    const auto& kids = static_cast<const Group&>(obj).children();
    fp.add(kids.size());
    for (const ObjectPtr& child : kids) fingerprintOf(*child, fp);
}

}  // namespace

// The sprites an advance would change: those playing, less, where nothing is drawn, the ones
// that loop for ever. Found again only when the tree changed or a sprite started or stopped;
// late in a long battle nearly every sprite is a loop, so unseen this is next to none.
void Display::findRunning() {
    running_.clear();
    // Positions are kept rather than pointers, because advanceAnimations needs to know where in
    // sprites_ to begin holding sprites.
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const Sprite& s = *sprites_[i];
        if (s.isPlaying() && !(unseen && s.loopsForever())) running_.push_back(i);
    }
    runningSeen_ = *runningChanges_;
    runningVersion_ = spritesVersion_;
    runningUnseen_ = unseen;
}

// Every sprite on the stage advances, in drawing order. Until one ends, nothing but frame
// counters changes, so the walk holds plain pointers and visits only the running ones (for
// the rest an advance does nothing); from the first that ends (its handler may change the
// tree, start other sprites or take them away) every sprite after it is held alive and
// checked as it comes, as if the walk had looked at each of them all along.
void Display::advanceAnimations(double ms) {
    // The stage's tree changes on only some frames: walking all of it again for its sprites
    // each frame cost as much as running them.
    if (spritesVersion_ != stage_->treeVersion()) {
        // The plain pointers are good only for the version they were collected at; a sprite
        // leaving the tree raises it, so the old list is dropped before use.
        sprites_.clear();
        collectSprites(*stage_, sprites_);
        spritesVersion_ = stage_->treeVersion();
    }
    if (runningVersion_ != spritesVersion_ || runningSeen_ != *runningChanges_ || runningUnseen_ != unseen) findRunning();
    auto advanceOne = [this, ms](Sprite& s) {
        if (unseen && s.loopsForever()) return;  // only its picture would change
        s.advance(ms);
    };
    std::size_t k = 0;
    // With running positions 1, 4 and 7 where 4 is about to end, 1 advances here and the walk
    // stops at 4 before its handler can run.
    for (; k < running_.size() && !sprites_[running_[k]]->endsWithin(ms); ++k) advanceOne(*sprites_[running_[k]]);
    if (k == running_.size()) return;
    const std::size_t i = running_[k];
    std::vector<std::shared_ptr<Sprite>> held;
    held.reserve(sprites_.size() - i);
    // Takes in sprites that aren't running as well, as a handler may start them and they then
    // advance in this same step. Sprites a handler creates are not in the list and wait for the
    // next one.
    for (std::size_t j = i; j < sprites_.size(); ++j)
        held.push_back(std::static_pointer_cast<Sprite>(sprites_[j]->shared_from_this()));
    for (const auto& s : held)
        if (s->parent()) advanceOne(*s);  // skip sprites an earlier onEnded took away
}

std::uint64_t lookFingerprint(const DisplayObject& obj) {
    Fingerprint fp;
    // A group adds nothing here, so all groups give the same value.
    lookOf(obj, fp);
    return fp.h;
}

std::uint64_t Display::fingerprint() const {
    Fingerprint fp;
    fingerprintOf(*stage_, fp);
    return fp.h;
}

void forEachObject(DisplayObject& root, const std::function<void(DisplayObject&)>& fn) {
    fn(root);
    if (root.kind() != DisplayKind::Group) return;
    // Copied after fn has seen the root, so children it adds there are visited. The copy also
    // keeps siblings alive: one that fn detaches meanwhile is still visited, and one added
    // meanwhile is not.
    std::vector<ObjectPtr> kids = static_cast<Group&>(root).children();  // fn may change the tree
    for (const ObjectPtr& child : kids) forEachObject(*child, fn);
}

}  // namespace tv
