// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "battle/model/Catalogue.h"
#include "model/ModelFixture.h"

namespace model_test {
namespace {

using namespace tarvoss;

// Checks the unit catalogue and the units built from it. Placed units are compared with a table of
// expected rows, with fileOf and densityOf reading the picture and density back from the finished
// display object. Traits such as flying or the kind of fire are then asked of bare records, where
// the type name and its form decide the answer. The last tests follow a tower from mobile to
// deployed: deployTower appends a new record and leaves a spent one, while preDeployTower converts
// the record in place. In both cases a unit's id must remain its position in tankObjects.
std::string fileOf(const tv::DisplayObject& o) {
    if (auto* image = dynamic_cast<const tv::Image*>(&o)) return image->file;
    if (auto* sprite = dynamic_cast<const tv::Sprite*>(&o)) return sprite->sheet.file;
    return "";
}

// Density from the body's mass and its outline (the picture's box, 30 pixels a metre).
double densityOf(const Unit& u) {
    // A picture of 60 by 90 pixels is 2 by 3 metres, so a mass of 12 gives density 2. The unit
    // must have a body; the caller skips those without one before it gets here.
    double w = u.view->width() / 30.0, h = u.view->height() / 30.0;
    return u.view->body()->mass() / (w * h);
}

// The rows below fill this by position, so a field added or moved here must be added or moved in
// each of them.
struct Expected {
    const char* type;
    // What the record reports after placing. It differs from the requested type for a tower, which
    // starts in its mobile form: asking for Tank11 gives Tank11_ini.
    const char* typeValue;
    const char* picture;  // for colour Blue
    int lives, range, damage, vision;
    double stealth, movePower;
    int accuracy, critical, moves, shots, removeN;
    float alpha;
    bool hasBody;
    tv::BodyKind kind;
    // Compared only when above zero. Rows without a body, or with a static or kinematic one, carry
    // 0 or -1 to leave the check out.
    double density;
    float linearDamping;
    bool bullet;
};

// A sample chosen by row, not the whole catalogue. It includes pictures shared between types
// (Tank07 shows Tank01's), negative range and damage (Tank10), a see-through unit (Tank05), a unit
// with no body (Tank17), and the kinematic Wall and static Base.
const Expected kSpotChecks[] = {
    {"Tank01", "Tank01", "Tank01x_Blue.png", 2, 0, 2, 5, 1, 8, 1, 1, 2, 1, 0, 1, true, tv::BodyKind::Dynamic, 1, 1, true},
    {"Tank03", "Tank03", "Tank03x_Blue.png", 7, 1, 3, 5, 1, 10, 1, 3, 1, 2, 0, 1, true, tv::BodyKind::Dynamic, 2, 0.3f, true},
    {"Tank05", "Tank05", "Tank05x_Blue.png", 3, 0, 2, 5, 2, 8, 1, 1, 1, 2, 0, 0.7f, true, tv::BodyKind::Dynamic, 1, 1, true},
    {"Tank06", "Tank06", "Tank06x_Blue.png", 1, 0, 1, 6, 1.3, 8, 1, 1, 3, 2, 0, 1, true, tv::BodyKind::Dynamic, 1, 1.2f, true},
    {"Tank07", "Tank07", "Tank01x_Blue.png", 1, 0, 0, 2, 0.8, 9, 1, 0, 1, 1, 2, 1, true, tv::BodyKind::Dynamic, 1, 1, true},
    {"Tank08", "Tank08", "Tank03x_Blue.png", 1, 0, 0, 2, 0.8, 10.5, 1, 0, 1, 1, 2, 1, true, tv::BodyKind::Dynamic, 1, 1, true},
    {"Tank10", "Tank10", "Tank10x_Blue.png", 2, -5, -5, 3, 1.3, 7, 0, 0, 1, 1, 0, 1, true, tv::BodyKind::Dynamic, 1, 1, true},
    {"Tank11", "Tank11_ini", "Tank11x_Blue2.png", 10, 4, 2, 7, 1, 11, 1, 1, 1, 0, 0, 1, true, tv::BodyKind::Dynamic, 1, 1, true},
    {"Tank16", "Tank16", "Tank16x_Blue.png", 1, 2, 8, 3, 1, 7, 1, 4, 3, 1, 0, 1, true, tv::BodyKind::Dynamic, 1, 1, true},
    {"Tank17", "Tank17", "Tank17x_Blue.png", 4, 2, 2, 8, 1, 11, 1, 1, 1, 3, 0, 1, false, tv::BodyKind::Dynamic, 0, 0, false},
    {"Tank20", "Tank20", "Tank20x_Blue.png", 8, -1, 1, 7, 1, 9, 1, 0, 2, 1, 0, 1, true, tv::BodyKind::Dynamic, 1, 1, true},
    {"Wall", "Wall", "wall.png", 7, -2, 1, 7, 0.8, 9, 1, 0, 0, 0, 3, 1, true, tv::BodyKind::Kinematic, -1, 1, true},
    {"Base", "Base", "BaseX_Blue.png", 9, 0, 0, 6, 1, 0, 0, 0, 0, 0, 0, 1, true, tv::BodyKind::Static, -1, 99999999.0f, false},
};

TEST_F(ModelTest, DefinersApplyTheirCatalogueRow) {
    startBattle();
    b().colour("Blue").team = Team::B;
    for (const Expected& e : kSpotChecks) {
        SCOPED_TRACE(e.type);
        // The units pile up on one spot, but the test never advances the clock, so position and
        // rotation can be compared exactly.
        Unit& u = placeUnit(g(), e.type, "Blue", 700, 800, 90);
        EXPECT_EQ(u.type, e.typeValue);
        EXPECT_EQ(fileOf(*u.view), e.picture);
        EXPECT_EQ(u.lives, e.lives);
        EXPECT_EQ(u.livesinitial, e.lives);
        EXPECT_EQ(u.range, e.range);
        EXPECT_EQ(u.damage, e.damage);
        EXPECT_EQ(u.vision, e.vision);
        EXPECT_DOUBLE_EQ(u.stealth, e.stealth);
        EXPECT_DOUBLE_EQ(u.movePower, e.movePower);
        EXPECT_EQ(u.accuracy, e.accuracy);
        EXPECT_EQ(u.critical, e.critical);
        EXPECT_EQ(u.moves, e.moves);
        // Current and reset values agree right after placing. They can part later: a freshly
        // deployed Tank11 has shots 0 but shotsreset 3.
        EXPECT_EQ(u.reset, e.moves);
        EXPECT_EQ(u.shots, e.shots);
        EXPECT_EQ(u.shotsreset, e.shots);
        EXPECT_EQ(u.removeN, e.removeN);
        EXPECT_FLOAT_EQ(u.alpha(), e.alpha);
        EXPECT_EQ(u.XP, 0);
        EXPECT_EQ(u.killedBy, "None");
        EXPECT_EQ(u.damageObj, "None");
        EXPECT_EQ(u.AI, "None");
        EXPECT_EQ(u.colour, Colour::Blue);
        EXPECT_EQ(u.team, Team::B);
        EXPECT_EQ(u.x(), 700);
        EXPECT_EQ(u.y(), 800);
        EXPECT_EQ(u.rotation(), 90);
        EXPECT_EQ(u.view->parent(), b().GameObjects.get());
        // The link from picture to record is compared by address, so an equal copy of the unit
        // would not pass.
        EXPECT_EQ(unitOf(*u.view), &u);
        // The conversion to std::string makes this compare text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(u.hasAccuracy, e.type != std::string("Base"));
        tv::Body* body = u.view->body();
        ASSERT_EQ(body != nullptr, e.hasBody);
        // Tank17 has no body, so the remaining checks, which read through the pointer, are skipped
        // for its row.
        if (!body) continue;
        EXPECT_EQ(body->kindOf(), e.kind);
        EXPECT_FLOAT_EQ(body->linearDamping(), e.linearDamping);
        // A float cannot hold 99999999 exactly and rounds it to 100000000, so both sides are
        // compared as floats.
        EXPECT_FLOAT_EQ(body->angularDamping(), 99999999);
        EXPECT_EQ(body->isBullet(), e.bullet);
        if (e.density > 0) {
            // The tolerance grows with the value: 0.002 for a density of 2.
            EXPECT_NEAR(densityOf(u), e.density, 1e-3 * e.density);
        }
    }
    expectIdsArePositions();
}

TEST_F(ModelTest, CatalogueHasOneRowPerType) {
    auto rows = unitCatalogue();
    // Twenty numbered tanks plus Base and Wall.
    ASSERT_EQ(rows.size(), 22u);
    for (int i = 1; i <= 20; ++i) {
        char name[8];
        // The number is padded to two digits, so 1 becomes Tank01; six characters and the
        // terminator fit in the buffer.
        std::snprintf(name, sizeof name, "Tank%02d", i);
        const UnitSpec* s = unitSpec(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->type, name);
        EXPECT_FALSE(s->displayName.empty()) << name;
    }
    // A tower's mobile form has no row of its own: both names lead to the same row, not to equal
    // copies.
    EXPECT_EQ(unitSpec("Tank19_ini"), unitSpec("Tank19"));
    EXPECT_EQ(unitSpec("Tank21"), nullptr);
    EXPECT_EQ(unitSpec("Tank02")->displayName, "HEAVY ARMOUR");
    EXPECT_EQ(unitSpec("Tank15")->deployedShots, 1);
    EXPECT_EQ(unitSpec("Tank19")->deployedShots, 2);
    // Read from the row itself, because the body check above leaves out Base's density.
    EXPECT_FLOAT_EQ(unitSpec("Base")->density, 100);
    EXPECT_FLOAT_EQ(unitSpec("Base")->friction, 1);
    EXPECT_FLOAT_EQ(unitSpec("Tank02")->friction, 0);
}

// What a record does follows its row and, for a tower, the form it stands in: the mobile
// tower only deploys, the spent record fires nothing, and a name outside the table has no
// traits at all.
TEST(UnitTraits, FollowTheRowAndTheTowersForm) {
    struct Case {
        const char* name;
        bool flies, harvests, repairs, antiAir;
        FireKind fire;
        ComputerShotKind computer;
        AreaBlastKind blast;
    };
    using F = FireKind;
    using C = ComputerShotKind;
    using A = AreaBlastKind;
    // The pairs to watch are the forms of one tower: Tank11 shoots shells, while Tank11_ini
    // detonates and offers the computer no shot. Gun is also what spent, unknown and unarmed
    // records report, so fireKindOf alone does not tell whether a record can shoot; those rows
    // have None as the computer's shot. Being anti-air belongs to the row and not the form, so
    // Tank19_ini already has it.
    const Case cases[] = {
        {"Tank01", false, false, false, false, F::Gun, C::Shell, A::None},
        {"Tank07", false, false, false, false, F::Gun, C::Shell, A::None},
        {"Tank10", false, false, true, false, F::Gun, C::Repair, A::None},
        {"Tank11", false, false, false, false, F::Gun, C::Shell, A::None},
        {"Tank11_ini", false, false, false, false, F::Detonate, C::None, A::None},
        {"Tank14", false, false, false, false, F::Area, C::DeathHead, A::DeathHead},
        {"Tank15", false, false, false, false, F::Area, C::Rockets, A::Rockets},
        {"Tank15_ini", false, false, false, false, F::Detonate, C::None, A::None},
        {"Tank15_done", false, false, false, false, F::Gun, C::None, A::None},
        {"Tank16", false, false, false, false, F::Detonate, C::None, A::None},
        {"Tank17", true, false, false, false, F::Area, C::AirGuns, A::AirGuns},
        {"Tank18", false, false, false, true, F::Area, C::AntiAir, A::AntiAir},
        {"Tank19_ini", false, false, false, true, F::Detonate, C::None, A::None},
        {"Tank20", false, true, false, false, F::Gun, C::Shell, A::None},
        {"Base", false, false, false, false, F::Gun, C::None, A::None},
        {"Wall", false, false, false, false, F::Gun, C::None, A::None},
        {"Tank01_ini", false, false, false, false, F::Gun, C::None, A::None},  // no such form
        {"Tank99", false, false, false, false, F::Gun, C::None, A::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No game, picture or body is needed: the traits are read from the type alone.
        Unit u;
        u.type = c.name;
        // Tank01 is in the catalogue but has no mobile form, so its name with the suffix is as
        // unknown as Tank99.
        const bool known = std::string(c.name) != "Tank01_ini" && std::string(c.name) != "Tank99";
        EXPECT_EQ(u.type.known(), known);
        if (known) EXPECT_EQ(u.type, c.name);  // reads back as the name it was given
        else EXPECT_EQ(u.type, "");
        EXPECT_EQ(flies(u), c.flies);
        EXPECT_EQ(harvests(u), c.harvests);
        EXPECT_EQ(repairs(u), c.repairs);
        EXPECT_EQ(isAntiAir(u), c.antiAir);
        EXPECT_EQ(fireKindOf(u), c.fire);
        EXPECT_EQ(computerShotKind(u), c.computer);
        EXPECT_EQ(areaBlastOf(u).kind, c.blast);
    }
    Unit missile;
    missile.type = "Tank13";
    EXPECT_EQ(areaBlastOf(missile).halfWidth, 100);
    EXPECT_EQ(areaBlastOf(missile).halfHeight, 50);
    // Changing the type is enough to change the blast, since it is worked out from the record's
    // current type at each call.
    missile.type = "Tank14";
    EXPECT_EQ(areaBlastOf(missile).ringHalf, 200);
}

TEST_F(ModelTest, AnimatedUnitsAreSprites) {
    startBattle();
    Unit& gunner = placeUnit(g(), "Tank17", "Red", 300, 300);
    auto* rotor = dynamic_cast<tv::Sprite*>(gunner.view.get());
    // The cast gives null when the view is a still image, so the test must stop before reading the
    // sheet.
    ASSERT_NE(rotor, nullptr);
    EXPECT_EQ(rotor->sheet.frameWidth, 150);
    EXPECT_EQ(rotor->sheet.frameHeight, 170);
    EXPECT_EQ(rotor->sheet.frameCount, 2);
    EXPECT_TRUE(rotor->isPlaying());

    Unit& truck = placeUnit(g(), "Tank20", "Red", 500, 300);
    auto* wheels = dynamic_cast<tv::Sprite*>(truck.view.get());
    ASSERT_NE(wheels, nullptr);
    // Three frames share a width of 208, so the frame width has to stay a fraction; cut to 69 it
    // would miss the tolerance.
    EXPECT_NEAR(wheels->sheet.frameWidth, 69.333, 1e-3);
    EXPECT_EQ(wheels->sheet.frameHeight, 130);
    EXPECT_EQ(wheels->sheet.frameCount, 3);
    // The truck is placed standing still on its first frame, counted from 1, whereas the rotor
    // above runs from the start.
    EXPECT_FALSE(wheels->isPlaying());
    EXPECT_EQ(wheels->frame(), 1);
    EXPECT_EQ(truck.view->body()->kindOf(), tv::BodyKind::Dynamic);
    expectIdsArePositions();
}

// A mistyped type or colour places nothing and says so once; a spent tower's record is
// nothing to place, and quietly so.
TEST_F(ModelTest, UnknownTypesAndColoursPlaceNothingAndSaySo) {
    startBattle();
    // Each type is paired with the console line it should cause; a null line means silence. Tank01
    // is a valid type and marks the case where the colour is the wrong part.
    const std::pair<const char*, const char*> cases[] = {
        {"Tank99", "unknown unit type 'Tank99': nothing placed"},
        {"Tank01", "unknown colour 'Purple': nothing placed"},
        {"Tank11_done", nullptr},
    };
    for (const auto& [type, line] : cases) {
        // Empties what was said so far, so the next call returns just the lines caused by this
        // placement.
        g().pf.console.takeSinceLast();
        // A refused placement still returns a reference, to a record without a view, so callers
        // have to test view before using it.
        Unit& none = placeUnit(g(), type, line && std::string(type) == "Tank01" ? "Purple" : "Red", 1, 1);
        EXPECT_EQ(none.view, nullptr) << type;
        const auto said = g().pf.console.takeSinceLast();
        if (line) {
            // Comparing the whole list also catches a message that is said twice.
            EXPECT_EQ(said, std::vector<std::string>{line}) << type;
        } else {
            EXPECT_TRUE(said.empty()) << type;
        }
    }
    // Refusals use up neither a place nor an id, so the next unit would still be number 1.
    EXPECT_TRUE(b().tankObjects.empty());
    EXPECT_EQ(b().tankId, 1);
    EXPECT_EQ(unitPicture("Tank99", Colour::Red), "");
}

// A battle of ten records, the seventh a mobile defence tower down to 6 of 10.
TEST_F(ModelTest, DeploymentAppendsTheTowerAndKeepsTheSpentRecord) {
    startBattle();
    for (int i = 1; i <= 6; ++i) placeUnit(g(), "Tank01", "Blue", 100.0f * i, 100);
    Unit& mobile = placeUnit(g(), "Tank11", "Red", 1234, 567, 45);
    for (int i = 8; i <= 10; ++i) placeUnit(g(), "Wall", "Red", 100.0f * i, 900);
    ASSERT_EQ(b().tankObjects.size(), 10);
    // Damage must carry over: the tower ends with 6 lives while its livesinitial stays at 10.
    mobile.lives = 6;
    mobile.moves = 0;

    // The new record goes to the end, at 11, and the old one stays at 7. Removing or replacing it
    // would shift the later records away from their ids.
    Unit& tower = deployTower(g(), mobile);

    ASSERT_EQ(b().tankObjects.size(), 11);
    EXPECT_EQ(&tower, b().tankObjects[11].get());
    EXPECT_EQ(&mobile, b().tankObjects[7].get());
    expectIdsArePositions();
    EXPECT_EQ(mobile.type, "Tank11_done");
    // The spent record is parked left of the ground, which begins at x 0, and has no lives.
    EXPECT_EQ(mobile.x(), -1000);
    EXPECT_EQ(mobile.lives, 0);
    EXPECT_EQ(tower.type, "Tank11");
    EXPECT_EQ(fileOf(*tower.view), "Tank11x_Red.png");
    EXPECT_EQ(tower.x(), 1234);
    EXPECT_EQ(tower.y(), 567);
    EXPECT_EQ(tower.rotation(), 45);
    EXPECT_EQ(tower.lives, 6);
    EXPECT_EQ(tower.livesinitial, 10);
    EXPECT_EQ(tower.moves, 0);
    EXPECT_EQ(tower.reset, 0);
    // A tower deployed during play cannot fire at once: its shots are 0 although shotsreset is
    // already 3.
    EXPECT_EQ(tower.shots, 0);
    EXPECT_EQ(tower.shotsreset, 3);
    EXPECT_EQ(tower.colour, Colour::Red);
    EXPECT_EQ(unitOf(*tower.view), &tower);
    // The caller decides whether the tower is fixed to the ground.
    EXPECT_EQ(tower.view->body()->kindOf(), tv::BodyKind::Dynamic);
    makeStatic(tower);
    EXPECT_EQ(tower.view->body()->kindOf(), tv::BodyKind::Static);

    // A unit bought afterwards still gets the id of its position.
    EXPECT_EQ(placeUnit(g(), "Tank02", "Red", 50, 50).id, 12);
    expectIdsArePositions();
}

TEST_F(ModelTest, OnlyMobileTowersDeploy) {
    startBattle();
    Unit& tank = placeUnit(g(), "Tank01", "Red", 100, 100);
    // A unit that cannot deploy is handed back as it is, so the caller can use the result without
    // asking first.
    EXPECT_EQ(&deployTower(g(), tank), &tank);
    Unit& tower = deployTower(g(), placeUnit(g(), "Tank19", "Red", 300, 100));
    EXPECT_EQ(&deployTower(g(), tower), &tower);  // already deployed
    EXPECT_EQ(&deployTower(g(), *b().tankObjects[2]), b().tankObjects[2].get());  // spent
    // The tank, the spent record and the tower: the three refused calls appended nothing.
    EXPECT_EQ(b().tankObjects.size(), 3);
    EXPECT_EQ(tower.shotsreset, 2);
    expectIdsArePositions();
}

TEST_F(ModelTest, PreDeployedTowerIsReadyToFire) {
    startBattle();
    Unit& tower = placeUnit(g(), "Tank15", "Blue", 1100, 1100, 180);
    // Set before the conversion to show that the order given to the mobile unit is kept.
    tower.AI = "Stationary30";
    // Unlike deployTower, this keeps the same record, so the reference stays good and no spent
    // record is left behind.
    preDeployTower(g(), tower);
    EXPECT_EQ(tower.type, "Tank15");
    EXPECT_EQ(fileOf(*tower.view), "Tank15x_Blue.png");
    EXPECT_EQ(tower.moves, 0);
    EXPECT_EQ(tower.reset, 0);
    // Shots are filled at once, from the row's deployedShots, instead of starting at 0.
    EXPECT_EQ(tower.shots, 1);
    EXPECT_EQ(tower.shotsreset, 1);
    EXPECT_EQ(tower.lives, 8);
    EXPECT_EQ(tower.AI, "Stationary30");
    ASSERT_NE(tower.view->body(), nullptr);
    // The tower is already fixed to the ground here, with no call to makeStatic by the test.
    EXPECT_EQ(tower.view->body()->kindOf(), tv::BodyKind::Static);
    EXPECT_EQ(b().tankObjects.size(), 1);
    // One body means that the mobile form's body went away when the tower got its own.
    EXPECT_EQ(g().pf.physics.bodyCount(), 1u);
}

}  // namespace
}  // namespace model_test
