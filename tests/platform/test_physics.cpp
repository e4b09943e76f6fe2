// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world: syncing bodies and objects, collision events, rest, and the shell
// calibration the firing rules were tuned with.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Physics.h"

namespace {

using tv::BodyKind;
using tv::BodySpec;
using tv::PhysicsWorld;

constexpr double kStep = 1.0 / 60.0;

std::shared_ptr<tv::Image> newImage(float x, float y, tv::Vec2 size = {18, 18}) {
    auto img = std::make_shared<tv::Image>("x.png", size);
    img->x = x;
    img->y = y;
    return img;
}

BodySpec kind(BodyKind k) {
    BodySpec spec;
    spec.kind = k;
    return spec;
}

// Steps until the body is at rest (or a minute of game time has passed); returns the steps.
int stepUntilResting(PhysicsWorld& world, tv::Body& body) {
    int steps = 0;
    while (body.isAwake() && steps < 3600) {
        world.step(kStep);
        ++steps;
    }
    return steps;
}

TEST(Physics, AShellPushedOnceComesToRestNearItsAim) {
    struct Case {
        float aimDx, aimDy;
        float expected;   // distance travelled, pixels
        float tolerance;
    };
    // 200 px aims land within 10 %; however far the aim, the speed limit stops it near 460 px.
    for (Case c : {Case{200, 0, 200, 20}, Case{0, -200, 200, 20}, Case{141.42f, 141.42f, 200, 20},
                   Case{3000, 0, 460, 15}, Case{-20000, 0, 460, 15}}) {
        PhysicsWorld world;
        auto shell = newImage(500, 500);
        BodySpec spec;
        spec.density = 0.3f;
        spec.friction = 0;
        tv::Body* body = world.addBody(shell, spec);
        ASSERT_NE(body, nullptr);
        body->setLinearDamping(9);
        body->setBullet(true);
        body->applyForce({2 * c.aimDx, 2 * c.aimDy}, {shell->x, shell->y});
        const int steps = stepUntilResting(world, *body);
        const float travelled = std::hypot(shell->x - 500, shell->y - 500);
        EXPECT_NEAR(travelled, c.expected, c.tolerance) << "aim " << c.aimDx << "," << c.aimDy;
        EXPECT_LT(steps, 3600) << "never came to rest";
        // and in the direction of the aim
        const float aimLength = std::hypot(c.aimDx, c.aimDy);
        EXPECT_NEAR((shell->x - 500) / travelled, c.aimDx / aimLength, 1e-3);
        EXPECT_NEAR((shell->y - 500) / travelled, c.aimDy / aimLength, 1e-3);
    }
}

TEST(Physics, ObjectsFollowTheirBodiesInPixelsAndDegrees) {
    PhysicsWorld world;
    auto img = newImage(90, 60, {40, 10});
    img->rotation = 90;
    tv::Body* body = world.addBody(img, {});
    EXPECT_NEAR(body->mass(), (40.0 / 30) * (10.0 / 30), 1e-4);  // density 1, metres squared
    body->setLinearVelocity({60, -30});  // pixels per second
    body->setAngularVelocity(45);        // degrees per second, clockwise
    for (int i = 0; i < 60; ++i) world.step(kStep);
    EXPECT_NEAR(img->x, 150, 0.01);
    EXPECT_NEAR(img->y, 30, 0.01);
    EXPECT_NEAR(img->rotation, 135, 0.01);
    EXPECT_NEAR(body->linearVelocity().x, 60, 1e-3);
    EXPECT_NEAR(body->angularVelocity(), 45, 1e-3);
}

TEST(Physics, MovingAnObjectByHandTeleportsItsBody) {
    PhysicsWorld world;
    auto mover = newImage(0, 0);
    tv::Body* body = world.addBody(mover, {});
    body->setLinearVelocity({30, 0});
    world.step(kStep);
    mover->x = 1000;
    mover->y = 500;
    mover->rotation = 30;
    world.step(kStep);
    EXPECT_NEAR(mover->x, 1000.5, 0.01);  // carried on from where it was put
    EXPECT_NEAR(mover->y, 500, 0.01);
    EXPECT_NEAR(mover->rotation, 30, 0.01);
}

TEST(Physics, AStaticBodyMovedByHandBlocksWhereItNowIs) {
    PhysicsWorld world;
    std::vector<std::shared_ptr<tv::Image>> scenery;  // many static bodies, as on a real map
    for (int i = 0; i < 500; ++i) {
        scenery.push_back(newImage(5000.0f + 40 * (i % 25), 5000.0f + 40 * (i / 25), {20, 20}));
        world.addBody(scenery.back(), kind(BodyKind::Static));
    }
    auto wall = newImage(-500, 0, {20, 200});
    world.addBody(wall, kind(BodyKind::Static));
    auto ball = newImage(0, 0);
    tv::Body* body = world.addBody(ball, {});
    body->setLinearVelocity({300, 0});
    wall->x = 100;  // into the ball's way
    for (int i = 0; i < 60; ++i) world.step(kStep);
    EXPECT_LT(ball->x, 100 - 10 - 9 + 0.5f);  // stopped at the wall's face
    EXPECT_EQ(wall->x, 100);
}

TEST(Physics, CollisionsArriveAfterTheStepNamingBothBodies) {
    PhysicsWorld world;
    auto shell = newImage(0, 0);
    auto target = newImage(100, 0, {30, 30});
    auto bystander = newImage(100, 300, {30, 30});
    tv::Body* shellBody = world.addBody(shell, {});
    world.addBody(target, kind(BodyKind::Static));
    world.addBody(bystander, kind(BodyKind::Static));
    shellBody->setLinearVelocity({600, 0});
    shellBody->setBullet(true);

    std::vector<tv::Collision> seen;
    bool worldWasStepping = false;
    world.addCollisionListener([&](const tv::Collision& c) {
        worldWasStepping = world.isStepping();
        seen.push_back(c);
        world.removeBody(*shell);  // the shell is spent on impact
    });
    int steps = 0;
    while (seen.empty() && steps < 60) {
        world.step(kStep);
        ++steps;
        EXPECT_TRUE(seen.empty());  // nothing is handed out during the step
        world.dispatchCollisions();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(worldWasStepping);
    const bool shellFirst = seen[0].a == shell;
    EXPECT_EQ(shellFirst ? seen[0].b : seen[0].a, target);
    EXPECT_TRUE(seen[0].a == shell || seen[0].b == shell);
    EXPECT_EQ(shell->body(), nullptr);
    EXPECT_EQ(world.bodyCount(), 2u);
    const float stoppedAt = shell->x;
    for (int i = 0; i < 10; ++i) world.step(kStep);  // the world carries on without it
    EXPECT_EQ(shell->x, stoppedAt);
    world.dispatchCollisions();
    EXPECT_EQ(seen.size(), 1u);
}

TEST(Physics, APushedBodyWithDampingComesToRest) {
    PhysicsWorld world;
    auto tank = newImage(0, 0, {40, 60});
    tv::Body* body = world.addBody(tank, {});
    body->setLinearDamping(4);
    body->setAngularDamping(4);
    body->applyForce({500, 200}, {tank->x + 5, tank->y});  // off centre: it turns too
    world.step(kStep);
    EXPECT_TRUE(body->isAwake());
    int steps = stepUntilResting(world, *body);
    EXPECT_FALSE(body->isAwake());
    EXPECT_LT(steps, 600);
    const float restX = tank->x, restRot = tank->rotation;
    EXPECT_GT(restX, 10);
    for (int i = 0; i < 30; ++i) world.step(kStep);
    EXPECT_EQ(tank->x, restX);
    EXPECT_EQ(tank->rotation, restRot);
}

TEST(Physics, ADisabledBodyIsPassedThrough) {
    PhysicsWorld world;
    auto wall = newImage(100, 0, {20, 200});
    tv::Body* wallBody = world.addBody(wall, kind(BodyKind::Static));
    auto ball = newImage(0, 0);
    tv::Body* body = world.addBody(ball, {});
    int hits = 0;
    world.addCollisionListener([&](const tv::Collision&) { ++hits; });
    wallBody->setEnabled(false);
    EXPECT_FALSE(wallBody->isEnabled());
    body->setLinearVelocity({300, 0});
    for (int i = 0; i < 60; ++i) {
        world.step(kStep);
        world.dispatchCollisions();
    }
    EXPECT_NEAR(ball->x, 300, 0.5);
    EXPECT_EQ(hits, 0);
    wallBody->setEnabled(true);  // on again, it blocks once more
    body->setLinearVelocity({-300, 0});
    for (int i = 0; i < 60; ++i) {
        world.step(kStep);
        world.dispatchCollisions();
    }
    EXPECT_GT(ball->x, 100);
    EXPECT_GE(hits, 1);
}

// A moving body switched off (a cleared wreck) leaves the engine's world for a while: it keeps
// all it had, follows moves by hand, and switched on again goes on as it was.
TEST(Physics, ASwitchedOffMovingBodyKeepsWhatItHadAndComesBackWithIt) {
    PhysicsWorld world;
    auto wall = newImage(200, 0, {20, 400});
    world.addBody(wall, kind(BodyKind::Static));
    auto wreck = newImage(0, 0);
    BodySpec spec;
    spec.fixedRotation = true;
    tv::Body* body = world.addBody(wreck, spec);
    body->setLinearDamping(0.5f);
    body->setBullet(true);
    body->setLinearVelocity({240, 0});
    int hits = 0;
    world.addCollisionListener([&](const tv::Collision&) { ++hits; });
    for (int i = 0; i < 10; ++i) world.step(kStep);
    const float mass = body->mass();
    const tv::Vec2 velocity = body->linearVelocity();

    body->setEnabled(false);
    auto passer = newImage(400, 0);  // the world goes on without it
    world.addBody(passer, {})->setLinearVelocity({-240, 0});
    world.ignoreContacts(*wreck, *passer);
    EXPECT_EQ(world.bodyCount(), 3u);
    for (int i = 0; i < 60; ++i) world.step(kStep);
    EXPECT_EQ(world.engineBodyCount(), 2u) << "parked";
    EXPECT_FALSE(body->isEnabled());
    EXPECT_EQ(body->kindOf(), BodyKind::Dynamic);
    EXPECT_TRUE(body->isAwake());
    EXPECT_TRUE(body->isBullet());
    EXPECT_FLOAT_EQ(body->linearDamping(), 0.5f);
    EXPECT_FLOAT_EQ(body->angularDamping(), 0);
    EXPECT_FLOAT_EQ(body->angularVelocity(), 0);
    EXPECT_FLOAT_EQ(body->mass(), mass);
    EXPECT_FLOAT_EQ(body->linearVelocity().x, velocity.x);
    EXPECT_EQ(world.engineBodyCount(), 2u) << "asking made nothing again";

    wreck->x = -1000;  // moved off the field by hand, then back where it was
    wreck->rotation = 30;
    world.step(kStep);
    EXPECT_NEAR(wreck->x, -1000, 0.001);
    EXPECT_EQ(wreck->rotation, 30);  // a fixed-rotation body keeps the rotation it was given
    wreck->x = 0;
    wreck->rotation = 0;
    world.step(kStep);
    EXPECT_NEAR(wreck->x, 0, 0.001);
    EXPECT_EQ(hits, 0);

    body->setEnabled(true);  // on again: it moves at its kept speed into the wall
    for (int i = 0; i < 60; ++i) {
        world.step(kStep);
        world.dispatchCollisions();
    }
    EXPECT_TRUE(body->isEnabled());
    EXPECT_GT(wreck->x, 100);
    EXPECT_LT(wreck->x, 200);
    EXPECT_GE(hits, 1);

    body->setEnabled(false);  // off again and gone with its object, the world still steps
    wreck.reset();
    EXPECT_EQ(world.bodyCount(), 2u);
    world.step(kStep);
}

// A move by hand to a place that is not a number is dropped the same way whatever the body is
// doing: after the step the object shows where its body is.
TEST(Physics, AMoveByHandToNoPlaceIsDroppedAwakeAsleepOrParked) {
    const float nan = std::nanf("");
    struct Case {
        const char* state;
        bool sleep, park;
    };
    for (const Case c : {Case{"awake", false, false}, Case{"asleep", true, false}, Case{"parked", true, true}}) {
        PhysicsWorld world;
        auto obj = newImage(10, 20);
        BodySpec unturned;
        unturned.fixedRotation = true;
        tv::Body* body = world.addBody(obj, unturned);
        body->setLinearDamping(5);
        body->setLinearVelocity({60, 0});
        world.step(kStep);
        if (c.sleep) stepUntilResting(world, *body);
        if (c.park) body->setEnabled(false);
        world.step(kStep);
        const tv::Vec2 before{obj->x, obj->y};
        for (float* field : {&obj->x, &obj->y}) {
            *field = nan;
            world.step(kStep);
            if (!c.sleep) continue;  // an awake one has moved on meanwhile
            EXPECT_EQ(obj->x, before.x) << c.state;
            EXPECT_EQ(obj->y, before.y) << c.state;
        }
        EXPECT_TRUE(std::isfinite(obj->x) && std::isfinite(obj->y)) << c.state;
        EXPECT_GT(obj->x, 10) << c.state;
    }
}

TEST(Physics, AnIgnoredPairPassesThroughButOthersStillMeet) {
    // A shell made inside its shooter: with the pair ignored it leaves straight along its push
    // and meets the body beyond; without, the overlap shoves the two apart at once.
    for (bool ignored : {true, false}) {
        PhysicsWorld world;
        auto shooter = newImage(0, 0, {40, 60});
        auto shell = newImage(0, 0);
        auto beyond = newImage(0, -150, {40, 40});
        tv::Body* shooterBody = world.addBody(shooter, {});
        tv::Body* shellBody = world.addBody(shell, {});
        world.addBody(beyond, kind(BodyKind::Static));
        if (ignored) world.ignoreContacts(*shell, *shooter);
        std::vector<tv::Collision> seen;
        world.addCollisionListener([&](const tv::Collision& c) { seen.push_back(c); });
        shellBody->setLinearVelocity({0, -300});
        for (int i = 0; i < 30; ++i) {
            world.step(kStep);
            world.dispatchCollisions();
        }
        const bool metShooter = std::any_of(seen.begin(), seen.end(), [&](const tv::Collision& c) {
            return c.otherThan(shell) == shooter;
        });
        const bool metBeyond = std::any_of(seen.begin(), seen.end(), [&](const tv::Collision& c) {
            return c.otherThan(shell) == beyond;
        });
        EXPECT_EQ(metShooter, !ignored);
        EXPECT_TRUE(metBeyond || !ignored);
        if (ignored) {
            EXPECT_FLOAT_EQ(shooter->x, 0);
            EXPECT_FLOAT_EQ(shooter->y, 0);
            EXPECT_LT(std::fabs(shell->x), 0.01f) << "it left in the pushed direction";
            EXPECT_FLOAT_EQ(shooterBody->linearVelocity().y, 0);
        }
    }
    // The pair is forgotten with either body: a new body in the same place meets the shooter.
    PhysicsWorld world;
    auto shooter = newImage(0, 0, {40, 60});
    auto shell = newImage(0, 0);
    world.addBody(shooter, {});
    world.addBody(shell, {});
    world.ignoreContacts(*shell, *shooter);
    world.addBody(shell, {});  // replaced
    int contacts = 0;
    world.addCollisionListener([&](const tv::Collision&) { ++contacts; });
    world.step(kStep);
    world.dispatchCollisions();
    EXPECT_EQ(contacts, 1);
}

TEST(Physics, AFixedRotationBodyIsNeverTurnedByContacts) {
    for (bool fixed : {true, false}) {
        PhysicsWorld world;
        auto tank = newImage(0, 0, {40, 60});
        tank->rotation = 180;
        BodySpec spec;
        spec.fixedRotation = fixed;
        tv::Body* body = world.addBody(tank, spec);
        auto rammer = newImage(-100, 25, {30, 30});  // strikes it off centre
        world.addBody(rammer, {})->setLinearVelocity({900, 0});
        for (int i = 0; i < 60; ++i) world.step(kStep);
        EXPECT_GT(std::fabs(tank->x), 1) << "it was shoved";
        if (fixed) {
            EXPECT_EQ(tank->rotation, 180);
        } else {
            EXPECT_NE(tank->rotation, 180);
        }
        EXPECT_GE(tank->rotation, 0);
        EXPECT_LT(tank->rotation, 360);
        tank->rotation = 270;  // turned by hand it takes the new heading
        world.step(kStep);
        if (fixed) {
            EXPECT_EQ(tank->rotation, 270);
        }
        (void)body;
    }
}

TEST(Physics, AnglesWrapIntoAFullTurn) {
    struct Case {
        float in, out;
    } cases[] = {{0, 0}, {359.5f, 359.5f}, {360, 0}, {-1.5f, 358.5f}, {725, 5}, {-1e-7f, 0}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(tv::wrapDegrees(c.in), c.out) << c.in;
}

TEST(Physics, ChangingKind) {
    PhysicsWorld world;
    auto tower = newImage(0, 0);
    tv::Body* body = world.addBody(tower, kind(BodyKind::Static));
    world.step(kStep);
    body->setKind(BodyKind::Dynamic);
    body->setLinearVelocity({0, -60});
    for (int i = 0; i < 30; ++i) world.step(kStep);
    EXPECT_NEAR(tower->y, -30, 0.01);  // its object follows it now
    tower->y = 0;

    body->setKind(BodyKind::Static);  // a deployed tower no longer moves
    EXPECT_EQ(body->kindOf(), BodyKind::Static);
    body->applyForce({1000, 0}, {0, 0});
    for (int i = 0; i < 30; ++i) world.step(kStep);
    EXPECT_EQ(tower->x, 0);

    body->setKind(BodyKind::Kinematic);  // moves at its set speed, walls or not
    auto wall = newImage(50, 0, {20, 200});
    world.addBody(wall, kind(BodyKind::Static));
    body->setLinearVelocity({120, 0});
    for (int i = 0; i < 60; ++i) world.step(kStep);
    EXPECT_NEAR(tower->x, 120, 0.01);

    body->setKind(BodyKind::Dynamic);
    EXPECT_EQ(body->kindOf(), BodyKind::Dynamic);
    body->setLinearVelocity({0, 60});
    for (int i = 0; i < 30; ++i) world.step(kStep);
    EXPECT_NEAR(tower->y, 30, 0.01);
}

// A force pushes for the one step after it: the world clears forces only after steps that had
// one, and moves a body exactly as the engine does clearing after every step. Two forces in one
// step, steps with none, forces on two steps in a row, and one waking a body at rest.
TEST(Physics, AForcePushesForOneStepExactlyAsTheEngineHasIt) {
    PhysicsWorld world;
    auto tank = newImage(30, 60, {30, 30});
    tv::Body* body = world.addBody(tank, {});
    b2World engine(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(1, 2);
    b2Body* twin = engine.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1;
    fixture.friction = 0.3f;
    twin->CreateFixture(&fixture);
    body->setLinearDamping(3);
    twin->SetLinearDamping(3);
    body->setAngularDamping(3);
    twin->SetAngularDamping(3);
    const auto push = [&](tv::Vec2 f, tv::Vec2 at) {
        body->applyForce(f, at);
        twin->ApplyForce({f.x, f.y}, {at.x / PhysicsWorld::kPixelsPerMetre, at.y / PhysicsWorld::kPixelsPerMetre}, true);
    };
    for (int i = 0; i < 400; ++i) {
        if (i == 0 || i == 7 || i == 8) push({40, -25}, {tank->x + 3, tank->y});
        if (i == 0) push({-10, 5}, {tank->x, tank->y - 4});
        if (i == 399) push({15, 15}, {tank->x, tank->y});  // it sleeps by now: the push wakes it
        if (i == 398) {
            EXPECT_FALSE(body->isAwake() || twin->IsAwake());
        }
        world.step(kStep);
        engine.Step(static_cast<float>(kStep), 8, 3);
        ASSERT_EQ(tank->x, twin->GetPosition().x * PhysicsWorld::kPixelsPerMetre) << "step " << i;
        ASSERT_EQ(tank->y, twin->GetPosition().y * PhysicsWorld::kPixelsPerMetre) << "step " << i;
        ASSERT_EQ(body->angularVelocity(), twin->GetAngularVelocity() / (3.14159265358979f / 180.0f)) << "step " << i;
    }
}

TEST(Physics, BodiesGoWithTheirObjectsAndTheWorld) {
    auto survivor = newImage(0, 0);
    {
        PhysicsWorld world;
        auto replaced = newImage(0, 0);
        tv::Body* first = world.addBody(replaced, {});
        tv::Body* second = world.addBody(replaced, kind(BodyKind::Static));  // replaces the first
        EXPECT_NE(second, nullptr);
        EXPECT_EQ(replaced->body(), second);
        EXPECT_EQ(world.bodyCount(), 1u);
        (void)first;
        {
            auto temporary = newImage(300, 0);
            world.addBody(temporary, {});
            EXPECT_EQ(world.bodyCount(), 2u);
        }  // destroyed with its object
        EXPECT_EQ(world.bodyCount(), 1u);
        world.addBody(survivor, {});
        world.step(kStep);
    }
    EXPECT_EQ(survivor->body(), nullptr);  // the world is gone; the object lives on
}

// The engine's profile timers read no clock: its own steps come to the game's timer, so a
// busy world reports no time spent.
TEST(Physics, TheEngineProfilesNothing) {
    if (!TARVOSS_QUIET_ENGINE_TIMER) GTEST_SKIP() << "a static Box2D keeps its own timers";
    PhysicsWorld world;  // the game's world lives in this program too
    b2World engine(b2Vec2(0, 0));
    for (int i = 0; i < 20; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 5) * 0.5f, static_cast<float>(i / 5) * 0.5f);
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f);
        engine.CreateBody(&def)->CreateFixture(&box, 1);
    }
    for (int i = 0; i < 200; ++i) engine.Step(1.0f / 60, 8, 3);
    const b2Profile& p = engine.GetProfile();
    EXPECT_EQ(p.step + p.collide + p.solve + p.solveInit + p.solveVelocity + p.solvePosition + p.broadphase, 0.0f);
}

}  // namespace
