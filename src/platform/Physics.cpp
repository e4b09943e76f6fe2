// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world over Box2D. Box2D works in metres and radians; the game in pixels and
// degrees clockwise. With y pointing down, Box2D's positive angle turns clockwise on screen, so
// a rotation only changes units.
#include "platform/Physics.h"

#include <box2d/box2d.h>
#include <box2d/b2_timer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

// Box2D times every phase of every step for its profile, reading the system clock a dozen times
// a step and again for each island and each time of impact; the game never reads that profile,
// and in a headless simulation those reads took a sixth of the run. Linked with the shared
// library, the engine's timer is defined here instead and reads nothing: a program's own
// definitions come before a shared library's, so the library's calls land here. The build
// asks for this only where it holds (CMakeLists.txt); linked with a static Box2D the engine
// keeps its own timer, which costs time but is just as right. Nothing the engine computes
// depends on it.
#if TARVOSS_QUIET_ENGINE_TIMER
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }
#endif

namespace tv {

namespace {

constexpr float kPpm = PhysicsWorld::kPixelsPerMetre;
constexpr float kRadPerDeg = 3.14159265358979f / 180.0f;
constexpr float kMinHalfExtentPx = 0.5f;  // a box of no size would break the mass computation

b2Vec2 toMetres(Vec2 px) { return {px.x / kPpm, px.y / kPpm}; }
Vec2 toPixels(b2Vec2 m) { return {m.x * kPpm, m.y * kPpm}; }
float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

b2BodyType toB2(BodyKind kind) {
    switch (kind) {
        case BodyKind::Static: return b2_staticBody;
        case BodyKind::Kinematic: return b2_kinematicBody;
        case BodyKind::Dynamic: break;
    }
    return b2_dynamicBody;
}

BodyKind fromB2(b2BodyType type) {
    switch (type) {
        case b2_staticBody: return BodyKind::Static;
        case b2_kinematicBody: return BodyKind::Kinematic;
        case b2_dynamicBody: break;
    }
    return BodyKind::Dynamic;
}

b2Body* b2(void* native) { return static_cast<b2Body*>(native); }

Body* bodyOf(b2Body* b) { return reinterpret_cast<Body*>(b->GetUserData().pointer); }

// Box2D calls this in the middle of a step, when nothing may change the world: it only notes
// who touched whom. A body removed during the step has lost its user data and is skipped.
class ContactQueue : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        Body* a = bodyOf(contact->GetFixtureA()->GetBody());
        Body* b = bodyOf(contact->GetFixtureB()->GetBody());
        if (!a || !b) return;
        ObjectPtr objA = a->object().weak_from_this().lock();
        ObjectPtr objB = b->object().weak_from_this().lock();
        if (objA && objB) events.push_back({std::move(objA), std::move(objB)});
    }
    std::vector<Collision> events;
};

// Pairs of bodies that pass through each other. Box2D asks once, when two bodies first come
// close; a pair never admitted makes no contact, pushes nothing and reports nothing.
class IgnoredPairs : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (!pairs.empty() && isIgnored(bodyOf(fa->GetBody()), bodyOf(fb->GetBody()))) return false;
        return b2ContactFilter::ShouldCollide(fa, fb);
    }
    bool isIgnored(const Body* a, const Body* b) const {
        return std::any_of(pairs.begin(), pairs.end(), [a, b](const auto& p) {
            return (p.first == a && p.second == b) || (p.first == b && p.second == a);
        });
    }
    void forget(const Body* body) {
        std::erase_if(pairs, [body](const auto& p) { return p.first == body || p.second == body; });
    }
    std::vector<std::pair<const Body*, const Body*>> pairs;
};

}  // namespace

// A switched-off body that can move (a cleared wreck) is parked: it leaves the engine's world,
// and what the engine knew of it is kept here. The engine walks its whole list of bodies
// several times a step, switched-off ones too, and late in a long battle with bases most of
// them are wrecks switched off for good. A parked body is made again as it was when something
// needs the engine's own, and parked again at the next step if it is still switched off. Made
// again, it joins the head of the engine's list, which orders the engine's islands: a body
// switched back on may then move differently in the last digits than one never parked.
struct ParkedBody {
    b2BodyDef def;
    b2PolygonShape shape;
    b2FixtureDef fixture;
    float mass = 0;  // as the engine had worked it out
};

// A body as the step's passes see it. The slots lie side by side, so the passes over every
// body read them in a row instead of chasing each body's own allocation, and fetch the objects
// a few slots ahead: on a long battle these passes were a tenth of a step.
struct BodySlot {
    Body* body;
    DisplayObject* object;
    b2Body* native;  // null while parked
    float syncedX, syncedY, syncedRot;  // the object's pose as last given to or taken from its body
    bool parkedShown = false;  // parked, and its object shows the kept pose
    bool awakeBefore = true;   // awake after the last step (or new): its object follows it after the next
    bool showAgain = false;    // a move by hand was dropped: the object shows its body's pose after the step
};

namespace {

constexpr std::size_t kFetchAhead = 8;

void fetchSoon(const DisplayObject* obj) { __builtin_prefetch(&obj->x, 1); }

// Whether the object was moved by hand since its pose was last given to or taken from its
// body, and to a place the body can take: a move to a non-finite place is dropped, and after
// the step the object shows its body's pose again, parked or not.
enum class HandMove { None, Taken, Dropped };

// Asked of every body on every step, and nearly always true: kept apart so it is inlined.
bool showsSyncedPose(const BodySlot& slot) {
    const DisplayObject& obj = *slot.object;
    return obj.x == slot.syncedX && obj.y == slot.syncedY && obj.rotation == slot.syncedRot;
}

HandMove handMoveOf(const BodySlot& slot) {
    if (showsSyncedPose(slot)) return HandMove::None;
    const DisplayObject& obj = *slot.object;
    if (!std::isfinite(obj.x) || !std::isfinite(obj.y) || !std::isfinite(obj.rotation)) return HandMove::Dropped;
    return HandMove::Taken;
}

void noteSynced(BodySlot& slot, Vec2 at, std::optional<float> rotation) {
    DisplayObject& obj = *slot.object;
    obj.x = slot.syncedX = at.x;
    obj.y = slot.syncedY = at.y;
    if (rotation) obj.rotation = slot.syncedRot = *rotation;
}

// What a step does to a switched-off body, done here for a parked one: a move by hand puts
// it there and wakes it, and its object then shows the pose the engine holds, as after every
// step for any body that can move. Once shown, nothing changes until it is moved again (the
// step does not call this then).
void syncParked(BodySlot& slot, const std::unique_ptr<ParkedBody>& parked) {
    const HandMove move = handMoveOf(slot);
    ParkedBody& p = *parked;
    const DisplayObject& obj = *slot.object;
    if (move == HandMove::Taken) {
        p.def.position = toMetres({obj.x, obj.y});
        p.def.angle = obj.rotation * kRadPerDeg;
        p.def.awake = true;
        slot.syncedRot = obj.rotation;
    }
    std::optional<float> rotation;
    if (!p.def.fixedRotation) rotation = wrapDegrees(p.def.angle / kRadPerDeg);
    noteSynced(slot, toPixels(p.def.position), rotation);
    slot.parkedShown = true;
}

}  // namespace

struct PhysicsWorld::Native {
    b2World world{b2Vec2(0, 0)};
    ContactQueue contacts;
    IgnoredPairs ignored;
    std::vector<BodySlot> bodies;  // every body, owned here
    std::unordered_map<const Body*, std::size_t> slotOf;
    std::vector<std::size_t> moving;  // the slots of non-static ones, rebuilt when bodies come, go or change kind
    bool movingStale = true;
    std::vector<b2Body*> doomed;  // removed during a step, destroyed once it ends
    std::vector<Body*> madeAgain;  // parked bodies made again since the last step
    // The engine would clear every body's force after every step, walking all its bodies (a
    // twentieth of a step on a long battle); a force is applied on few steps, and forces never
    // applied are zero already. Clearing after just those steps gives the same bodies.
    bool forcesApplied = false;

    Native() {
        world.SetContactListener(&contacts);
        world.SetContactFilter(&ignored);
        world.SetAutoClearForces(false);
    }
};

// --- Body ---------------------------------------------------------------------------------

Body::Body(PhysicsWorld& world, DisplayObject& obj, void* native) : world_(world), object_(&obj), native_(native) {}
Body::~Body() = default;

// Game code runs between steps, never inside one, so a parked body can always be made again.
void* Body::engineBody() const {
    if (!native_) world_.unpark(*this);
    return native_;
}

void Body::applyForce(Vec2 force, Vec2 point) {
    world_.native_->forcesApplied = true;
    b2(engineBody())->ApplyForce({force.x, force.y}, toMetres(point), true);
}

void Body::applyLinearImpulse(Vec2 impulse, Vec2 point) {
    b2(engineBody())->ApplyLinearImpulse({impulse.x, impulse.y}, toMetres(point), true);
}

// What a parked body is asked is answered from what was kept of it; only a change makes its
// engine body again.
void Body::setLinearVelocity(Vec2 v) { b2(engineBody())->SetLinearVelocity(toMetres(v)); }
Vec2 Body::linearVelocity() const {
    return toPixels(parked_ ? parked_->def.linearVelocity : b2(native_)->GetLinearVelocity());
}
void Body::setAngularVelocity(float degPerS) { b2(engineBody())->SetAngularVelocity(degPerS * kRadPerDeg); }
float Body::angularVelocity() const {
    return (parked_ ? parked_->def.angularVelocity : b2(native_)->GetAngularVelocity()) / kRadPerDeg;
}
void Body::setLinearDamping(float d) { b2(engineBody())->SetLinearDamping(d); }
float Body::linearDamping() const { return parked_ ? parked_->def.linearDamping : b2(native_)->GetLinearDamping(); }
void Body::setAngularDamping(float d) { b2(engineBody())->SetAngularDamping(d); }
float Body::angularDamping() const { return parked_ ? parked_->def.angularDamping : b2(native_)->GetAngularDamping(); }
void Body::setBullet(bool on) { b2(engineBody())->SetBullet(on); }
bool Body::isBullet() const { return parked_ ? parked_->def.bullet : b2(native_)->IsBullet(); }
bool Body::isEnabled() const { return native_ && b2(native_)->IsEnabled(); }
void Body::setAwake(bool awake) { b2(engineBody())->SetAwake(awake); }
float Body::mass() const { return parked_ ? parked_->mass : b2(native_)->GetMass(); }

BodyKind Body::kindOf() const {
    if (parked_) return fromB2(parked_->def.type);
    return fromB2(b2(native_)->GetType());
}

bool Body::isAwake() const {
    if (parked_) return parked_->def.awake;
    return b2(native_)->IsAwake();
}

void Body::setEnabled(bool on) {
    if (world_.stepping_ || on == isEnabled()) return;  // Box2D refuses changes while it steps
    b2Body* native = b2(engineBody());
    native->SetEnabled(on);
    if (!on && native->GetType() != b2_staticBody) world_.park(*this);
}

void Body::setKind(BodyKind kind) {
    if (world_.stepping_ || kind == kindOf()) return;
    b2(engineBody())->SetType(toB2(kind));
    world_.native_->movingStale = true;
}

// --- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : native_(std::make_unique<Native>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects may outlive the world: they must not keep pointing at its bodies.
    for (const BodySlot& slot : native_->bodies) {
        slot.object->body_ = nullptr;
        delete slot.body;
    }
    native_->bodies.clear();
    native_->contacts.events.clear();  // may release objects; they have no bodies any more
}

void PhysicsWorld::setGravity(Vec2 g) { native_->world.SetGravity({g.x, g.y}); }

std::size_t PhysicsWorld::bodyCount() const { return native_->bodies.size(); }
std::size_t PhysicsWorld::engineBodyCount() const { return static_cast<std::size_t>(native_->world.GetBodyCount()); }

void PhysicsWorld::restartIfEmpty() {
    if (stepping_ || !native_->bodies.empty() || !native_->doomed.empty()) return;
    const b2Vec2 gravity = native_->world.GetGravity();
    native_->contacts.events.clear();
    native_ = std::make_unique<Native>();
    native_->world.SetGravity(gravity);
}

Body* PhysicsWorld::addBody(const ObjectPtr& obj, const BodySpec& spec) {
    if (!obj || stepping_) return nullptr;
    if (obj->body_) obj->body_->world_.removeBody(*obj);

    Vec2 sizePx = spec.size.value_or(Vec2{obj->width() * std::fabs(obj->xScale), obj->height() * std::fabs(obj->yScale)});
    float hx = std::max(finiteOr0(sizePx.x) / 2, kMinHalfExtentPx) / kPpm;
    float hy = std::max(finiteOr0(sizePx.y) / 2, kMinHalfExtentPx) / kPpm;

    b2BodyDef def;
    def.type = toB2(spec.kind);
    def.position = toMetres({finiteOr0(obj->x), finiteOr0(obj->y)});
    def.angle = finiteOr0(obj->rotation) * kRadPerDeg;
    def.fixedRotation = spec.fixedRotation;
    b2Body* native = native_->world.CreateBody(&def);
    if (!native) return nullptr;

    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = spec.density;
    fixture.friction = spec.friction;
    fixture.restitution = spec.bounce;
    fixture.isSensor = spec.isSensor;
    native->CreateFixture(&fixture);

    Body* body = new Body(*this, *obj, native);
    native->GetUserData().pointer = reinterpret_cast<uintptr_t>(body);
    obj->body_ = body;
    native_->slotOf[body] = native_->bodies.size();
    native_->bodies.push_back({body, obj.get(), native, obj->x, obj->y, obj->rotation});
    native_->movingStale = true;
    return body;
}

void PhysicsWorld::removeBody(DisplayObject& obj) {
    Body* body = obj.body_;
    if (!body || &body->world_ != this) return;
    obj.body_ = nullptr;

    Native& n = *native_;
    n.ignored.forget(body);
    auto slot = n.slotOf.find(body);
    if (slot != n.slotOf.end()) {
        std::size_t i = slot->second;
        n.slotOf.erase(slot);
        if (i + 1 != n.bodies.size()) {
            n.bodies[i] = n.bodies.back();
            n.slotOf[n.bodies[i].body] = i;
        }
        n.bodies.pop_back();
    }
    n.movingStale = true;
    std::erase(n.madeAgain, body);

    auto* native = b2(body->native_);
    delete body;
    if (!native) return;
    if (stepping_) {
        native->GetUserData().pointer = 0;  // later contacts of this step ignore it
        n.doomed.push_back(native);
    } else {
        n.world.DestroyBody(native);
    }
}

void PhysicsWorld::ignoreContacts(DisplayObject& a, DisplayObject& b) {
    Body* bodyA = a.body_;
    Body* bodyB = b.body_;
    if (!bodyA || !bodyB || bodyA == bodyB || &bodyA->world_ != this || &bodyB->world_ != this) return;
    if (native_->ignored.isIgnored(bodyA, bodyB)) return;
    native_->ignored.pairs.emplace_back(bodyA, bodyB);
    // A contact the two already have is judged again, and dropped, before the next step.
    if (!bodyA->native_) return;  // parked: it has none
    for (b2Fixture* f = b2(bodyA->native_)->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

std::uint64_t PhysicsWorld::addCollisionListener(CollisionHandler fn) {
    std::uint64_t id = nextListener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void PhysicsWorld::removeCollisionListener(std::uint64_t id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void PhysicsWorld::park(Body& body) {
    b2Body* native = b2(body.native_);
    const b2Fixture* f = native->GetFixtureList();
    if (!f || f->GetNext() || f->GetType() != b2Shape::e_polygon) return;  // only the one box addBody makes
    auto kept = std::make_unique<ParkedBody>();
    ParkedBody& p = *kept;
    p.def.type = native->GetType();
    p.def.position = native->GetPosition();
    p.def.angle = native->GetAngle();
    p.def.linearVelocity = native->GetLinearVelocity();
    p.def.angularVelocity = native->GetAngularVelocity();
    p.def.linearDamping = native->GetLinearDamping();
    p.def.angularDamping = native->GetAngularDamping();
    p.def.allowSleep = native->IsSleepingAllowed();
    p.def.awake = native->IsAwake();
    p.def.fixedRotation = native->IsFixedRotation();
    p.def.bullet = native->IsBullet();
    p.def.enabled = false;
    p.def.gravityScale = native->GetGravityScale();
    p.mass = native->GetMass();
    p.shape = *static_cast<const b2PolygonShape*>(f->GetShape());
    p.fixture.density = f->GetDensity();
    p.fixture.friction = f->GetFriction();
    p.fixture.restitution = f->GetRestitution();
    p.fixture.restitutionThreshold = f->GetRestitutionThreshold();
    p.fixture.isSensor = f->IsSensor();
    p.fixture.filter = f->GetFilterData();
    native_->world.DestroyBody(native);
    body.native_ = nullptr;
    BodySlot& slot = native_->bodies[native_->slotOf.at(&body)];
    slot.native = nullptr;
    slot.parkedShown = false;
    body.parked_ = std::move(kept);
    native_->movingStale = true;
}

void PhysicsWorld::unpark(const Body& body) {
    if (!body.parked_) return;
    ParkedBody& p = *body.parked_;
    b2Body* native = native_->world.CreateBody(&p.def);
    p.fixture.shape = &p.shape;
    native->CreateFixture(&p.fixture);
    native->GetUserData().pointer = reinterpret_cast<uintptr_t>(&body);
    body.native_ = native;
    BodySlot& slot = native_->bodies[native_->slotOf.at(&body)];
    slot.native = native;
    slot.awakeBefore = true;
    body.parked_.reset();
    native_->madeAgain.push_back(const_cast<Body*>(&body));
    native_->movingStale = true;
}

void PhysicsWorld::parkSwitchedOff() {
    for (Body* body : native_->madeAgain) {
        auto* native = b2(body->native_);
        if (native && !native->IsEnabled() && native->GetType() != b2_staticBody) park(*body);
    }
    native_->madeAgain.clear();
}

void PhysicsWorld::step(double seconds) {
    Native& n = *native_;
    parkSwitchedOff();
    // Objects moved by hand since the last step take their bodies with them. Nothing here adds
    // or removes a body, so the row stays where it is.
    BodySlot* const slots = n.bodies.data();
    const std::size_t count = n.bodies.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) fetchSoon(slots[i + kFetchAhead].object);
        BodySlot& slot = slots[i];
        if (!slot.native) {
            if (!slot.parkedShown || !showsSyncedPose(slot)) syncParked(slot, slot.body->parked_);
            continue;
        }
        if (showsSyncedPose(slot)) continue;
        if (handMoveOf(slot) == HandMove::Dropped) {
            slot.showAgain = true;
            continue;
        }
        const DisplayObject& obj = *slot.object;
        slot.native->SetTransform(toMetres({obj.x, obj.y}), obj.rotation * kRadPerDeg);
        slot.native->SetAwake(true);
        slot.syncedX = obj.x;
        slot.syncedY = obj.y;
        slot.syncedRot = obj.rotation;
    }

    stepping_ = true;
    n.world.Step(static_cast<float>(seconds), 8, 3);
    if (n.forcesApplied) n.world.ClearForces();
    n.forcesApplied = false;
    stepping_ = false;
    for (b2Body* native : n.doomed) n.world.DestroyBody(native);
    n.doomed.clear();

    if (n.movingStale) {
        n.moving.clear();
        for (std::size_t i = 0; i < n.bodies.size(); ++i)
            if (n.bodies[i].native && n.bodies[i].native->GetType() != b2_staticBody) n.moving.push_back(i);
        n.movingStale = false;
    }
    // A body that slept before the step and still sleeps did not move: its object shows its
    // pose already (unless a move by hand was dropped). Most bodies sleep on most steps.
    for (std::size_t k = 0; k < n.moving.size(); ++k) {
        BodySlot& slot = n.bodies[n.moving[k]];
        const b2Body* native = slot.native;
        const bool awake = native->IsAwake();
        if (!awake && !slot.awakeBefore && !slot.showAgain) continue;
        slot.awakeBefore = awake;
        slot.showAgain = false;
        std::optional<float> rotation;  // a fixed-rotation body keeps the rotation it was given, exactly
        if (!native->IsFixedRotation()) rotation = wrapDegrees(native->GetAngle() / kRadPerDeg);
        noteSynced(slot, toPixels(native->GetPosition()), rotation);
    }
}

void PhysicsWorld::dispatchCollisions() {
    if (native_->contacts.events.empty()) return;
    std::vector<Collision> events = std::move(native_->contacts.events);
    native_->contacts.events.clear();
    // Listeners may add or remove listeners: each event goes to those present when it is handed out.
    for (const Collision& event : events) callListenersInOrder(listeners_, listenerIds_, event);
}

}  // namespace tv
