// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 2D rigid-body world seen from above (no gravity), at 30 pixels per metre. Bodies belong to
// display objects: the world moves the object after each step, and moving the object by hand
// (x, y, rotation) moves its body before the next step.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Display.h"
#include "platform/ListenerCalls.h"

namespace tv {

enum class BodyKind { Static, Kinematic, Dynamic };

struct BodySpec {
    BodyKind kind = BodyKind::Dynamic;
    float density = 1;
    float friction = 0.3f;
    float bounce = 0;
    bool isSensor = false;
    bool fixedRotation = false;  // contacts never turn it; only setting the rotation does
    std::optional<Vec2> size;  // box outline in pixels; default: the object's scaled size
};

class PhysicsWorld;
struct ParkedBody;

class Body {
public:
    DisplayObject& object() const { return *object_; }

    // Forces in newtons, points in the object's parent coordinates (pixels).
    void applyForce(Vec2 force, Vec2 point);
    void applyLinearImpulse(Vec2 impulse, Vec2 point);
    void setLinearVelocity(Vec2 pixelsPerSecond);
    Vec2 linearVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    float angularVelocity() const;
    void setLinearDamping(float d);
    float linearDamping() const;
    void setAngularDamping(float d);
    float angularDamping() const;
    void setBullet(bool on);  // continuous collision detection
    bool isBullet() const;
    void setEnabled(bool on);
    bool isEnabled() const;
    void setKind(BodyKind kind);
    BodyKind kindOf() const;
    bool isAwake() const;  // a body that is not awake is at rest
    void setAwake(bool awake);
    float mass() const;  // kilograms

private:
    friend class PhysicsWorld;
    friend class DisplayObject;  // a removed or destroyed object takes its body with it
    Body(PhysicsWorld& world, DisplayObject& obj, void* native);
    ~Body();
    void* engineBody() const;  // made again first if the body is parked
    PhysicsWorld& world_;
    DisplayObject* object_;
    mutable void* native_;  // the engine's body; null while parked
    mutable std::unique_ptr<ParkedBody> parked_;  // what the engine knew of it, while parked
};

struct Collision {
    ObjectPtr a;  // the two bodies' objects, in the engine's order
    ObjectPtr b;
    // The body that obj met, whichever order the engine named them in; nullptr when obj is
    // not one of the two.
    ObjectPtr otherThan(const ObjectPtr& obj) const {
        if (!obj) return nullptr;
        return a == obj ? b : b == obj ? a : nullptr;
    }
};
using CollisionHandler = std::function<void(const Collision&)>;

class PhysicsWorld {
public:
    static constexpr float kPixelsPerMetre = 30;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(Vec2 metresPerSecond2);
    Body* addBody(const ObjectPtr& obj, const BodySpec& spec);  // replaces an existing body
    void removeBody(DisplayObject& obj);
    std::size_t bodyCount() const;
    std::size_t engineBodyCount() const;  // of those, the ones the engine steps: parked ones are not
    // With no body left, a new engine world: a battle then runs the same whatever came before
    // it in this process (the engine's order of contacts depends on its history).
    void restartIfEmpty();
    // The two objects' bodies pass through each other: no contact between them is made or
    // reported. It lasts until either body goes.
    void ignoreContacts(DisplayObject& a, DisplayObject& b);

    // "Began" contacts are queued during a step and handed out afterwards, in order.
    std::uint64_t addCollisionListener(CollisionHandler fn);
    void removeCollisionListener(std::uint64_t id);

    void step(double seconds);        // one fixed step
    void dispatchCollisions();        // the queued events of the last step
    bool isStepping() const { return stepping_; }

    struct Native;  // the engine's world, kept out of this header

private:
    friend class Body;
    void park(Body& body);
    void unpark(const Body& body);
    void parkSwitchedOff();
    std::unique_ptr<Native> native_;
    ListenerList<CollisionHandler> listeners_;
    std::vector<ListenerId> listenerIds_;  // room for each event's snapshot of them
    std::uint64_t nextListener_ = 1;
    bool stepping_ = false;
};

}  // namespace tv
