// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/Catalogue.h"

#include <array>

#include "battle/model/BattleContext.h"
#include "battle/model/BattleState.h"
#include "battle/model/World.h"
#include "platform/Translation.h"

namespace tarvoss {

namespace {

// One row in the order of the catalogue's columns; the exceptions are applied below.
constexpr UnitSpec row(std::string_view type, std::string_view name, int lives, int range, int damage, int vision,
                       double stealth, double movePower, int accuracy, int critical, int moves, int shots,
                       float linearDamping) {
    UnitSpec s;
    s.type = type;
    s.displayName = name;
    s.lives = lives;
    s.range = range;
    s.damage = damage;
    s.vision = vision;
    s.stealth = stealth;
    s.movePower = movePower;
    s.accuracy = accuracy;
    s.critical = critical;
    s.moves = moves;
    s.shots = shots;
    s.linearDamping = linearDamping;
    s.createdAs = type;
    s.lookLike = type;
    return s;
}

constexpr UnitSpec density(UnitSpec s, float d) { s.density = d; return s; }
constexpr UnitSpec alpha(UnitSpec s, float a) { s.alpha = a; return s; }
// A decoy wears another type's picture and vanishes at the first end of round after it falls.
constexpr UnitSpec decoy(UnitSpec s, std::string_view looksLike) { s.removeN = 2; s.lookLike = looksLike; return s; }
// A tower is created mobile and fires deployedShots a turn once set up.
constexpr UnitSpec tower(UnitSpec s, std::string_view mobileType, int deployedShots) {
    s.createdAs = mobileType;
    s.deployedShots = deployedShots;
    return s;
}
// The air gunner flies over everything.
constexpr UnitSpec noBody(UnitSpec s) { s.hasBody = false; return s; }
constexpr UnitSpec wall(UnitSpec s) { s.bodyKind = tv::BodyKind::Kinematic; s.removeN = 3; return s; }
constexpr UnitSpec base(UnitSpec s) {
    s.bodyKind = tv::BodyKind::Static;
    s.density = 100;
    s.friction = 1;
    s.bullet = false;
    s.hasAccuracy = false;
    return s;
}

// The names that are a model's own (RHINO, MAMMOTH, PUMA ...) stay as they are in every
// language, as the genre keeps them; names that say what a unit is (ORE TRUCK, REPAIR TANK)
// are translated where they are shown.
//                                              lives range dmg vis stealth power acc crit moves shots damping
constexpr std::array<UnitSpec, 22> kCatalogue{{
    row("Tank01", N_("RHINO"),                     2,  0,  2, 5, 1,   8,    1, 1, 2, 1, 1),
    row("Tank02", N_("HEAVY ARMOUR"),              8,  1,  2, 5, 1,   7.5,  2, 1, 1, 1, 1),
    density(row("Tank03", N_("MAMMOTH"),           7,  1,  3, 5, 1,   10,   1, 3, 1, 2, 0.3f), 2),
    row("Tank04", N_("LONG SHOT"),                 4,  4,  3, 7, 1.3, 11,   0, 2, 1, 1, 1),
    alpha(row("Tank05", N_("GHOST"),               3,  0,  2, 5, 2,   8,    1, 1, 1, 2, 1), 0.7f),
    row("Tank06", N_("PUMA"),                      1,  0,  1, 6, 1.3, 8,    1, 1, 3, 2, 1.2f),
    decoy(row("Tank07", N_("DECOY RHINO"),         1,  0,  0, 2, 0.8, 9,    1, 0, 1, 1, 1), "Tank01"),
    decoy(row("Tank08", N_("DECOY MAMMOTH"),       1,  0,  0, 2, 0.8, 10.5, 1, 0, 1, 1, 1), "Tank03"),
    row("Tank09", N_("SCORPION"),                  5,  1,  2, 4, 1,   13,   1, 1, 1, 3, 1),
    row("Tank10", N_("REPAIR TANK"),               2, -5, -5, 3, 1.3, 7,    0, 0, 1, 1, 1),
    tower(row("Tank11", N_("DEFENCE TOWER"),      10,  4,  2, 7, 1,   11,   1, 1, 1, 0, 1), "Tank11_ini", 3),
    row("Tank12", N_("V2 LAUNCHER"),               3,  2,  4, 3, 1,   8,    1, 2, 2, 1, 1),
    row("Tank13", N_("BEHEMOTH"),                  5,  2,  5, 3, 1,   10,   1, 2, 1, 2, 1),
    row("Tank14", N_("DEATH HEAD"),                4,  2,  6, 3, 1,   9,    1, 3, 1, 1, 1),
    tower(row("Tank15", N_("MISSILE TOWER"),       8,  2,  5, 7, 1,   11,   1, 3, 1, 0, 1), "Tank15_ini", 1),
    row("Tank16", N_("KAMIKAZE"),                  1,  2,  8, 3, 1,   7,    1, 4, 3, 1, 1),
    noBody(row("Tank17", N_("AIR GUNNER"),         4,  2,  2, 8, 1,   11,   1, 1, 1, 3, 1)),
    row("Tank18", N_("ANTI-AIR TANK"),             2,  3,  2, 6, 1,   7,    1, 2, 2, 1, 1),
    tower(row("Tank19", N_("ANTI-AIR TOWER"),      8,  4,  2, 7, 1,   11,   1, 2, 1, 0, 1), "Tank19_ini", 2),
    row("Tank20", N_("ORE TRUCK"),                 8, -1,  1, 7, 1,   9,    1, 0, 2, 1, 1),
    base(row("Base", "",                           9,  0,  0, 6, 1,   0,    0, 0, 0, 0, 99999999)),
    wall(row("Wall", "",                           7, -2,  1, 7, 0.8, 9,    1, 0, 0, 0, 1)),
}};

const UnitSpec& specOf(std::string_view type) { return *unitSpec(type); }

// The type name without its tower-state suffix: "Tank11_ini" -> "Tank11".
std::string_view catalogueType(std::string_view type) {
    for (std::string_view suffix : {std::string_view("_ini"), std::string_view("_done")})
        if (type.ends_with(suffix)) return type.substr(0, type.size() - suffix.size());
    return type;
}

void giveBody(BattleContext& g, Unit& u, const UnitSpec& spec, tv::BodyKind kind) {
    tv::BodySpec body;
    body.kind = kind;
    body.density = spec.density;
    body.friction = spec.friction;
    body.bounce = 0;
    body.fixedRotation = true;  // a contact shoves a unit but never turns it: only the rules do
    g.pf.physics.addBody(u.view, body);
}

void setDamping(Unit& u, const UnitSpec& spec) {
    tv::Body* body = u.view ? u.view->body() : nullptr;
    if (!body) return;
    body->setLinearDamping(spec.linearDamping);
    body->setAngularDamping(kAngularDamping);
    body->setBullet(spec.bullet);
}

void setFields(Unit& u, const UnitSpec& spec) {
    u.removeN = spec.removeN;
    u.damageObj = "None";
    u.range = spec.range;
    u.damage = spec.damage;
    u.vision = spec.vision;
    u.stealth = spec.stealth;
    u.movePower = spec.movePower;
    u.hasAccuracy = spec.hasAccuracy;
    u.accuracy = spec.hasAccuracy ? spec.accuracy : 0;
    u.critical = spec.critical;
    if (u.view) u.alpha() = spec.alpha;
    u.XP = 0;
    u.killedBy = "None";
    u.reset = u.moves = spec.moves;
    u.shots = u.shotsreset = spec.shots;
    u.type = std::string(spec.createdAs);
}

void insertIntoWorld(BattleContext& g, const tv::ObjectPtr& view) {
    tv::Group& layer = worldLayer(g);
    if (!view || view->parent() == &layer) return;
    if (tv::Group* old = view->parent()) old->remove(view.get());
    layer.insert(view);
}

// The truck's wheels turn only while it harvests; the gunner's rotor always turns.
tv::ObjectPtr newUnitView(BattleContext& g, const UnitSpec& spec, const std::string& picture) {
    tv::Group* layer = &worldLayer(g);
    if (spec.type == "Tank17") {
        auto sprite = g.pf.display.newSprite({picture, 150, 170, 2}, {{"fly", 1, 2, 150, 0}}, layer);
        sprite->setSequence("fly");
        sprite->play();
        return sprite;
    }
    if (spec.type == "Tank20") {
        auto sprite = g.pf.display.newSprite({picture, 208.0f / 3, 130, 3}, {{"drive", 1, 3, 800, 0}}, layer);
        sprite->setSequence("drive");
        sprite->pause();
        return sprite;
    }
    return g.pf.display.newImage(picture, 0, 0, layer);
}

// Creates the view, stores the record at tankId and applies the row.
Unit& createUnit(BattleContext& g, const UnitSpec& spec, const std::string& picture, std::string_view colour, float x, float y,
                 float rotation) {
    auto unit = std::make_shared<Unit>();
    attachView(unit, newUnitView(g, spec, picture));
    unit->x() = x;
    unit->y() = y;
    unit->rotation() = tv::wrapDegrees(rotation);
    unit->colour = std::string(colour);
    g.battle.tankObjects.append(unit);
    defineUnit(g, *unit, spec);
    return *unit;
}

}  // namespace

bool isMobileTower(const Unit& u) {
    return u.view && u.type.ends_with("_ini") && isTowerType(u.type);
}

std::span<const UnitSpec> unitCatalogue() { return kCatalogue; }

const UnitSpec* unitSpec(std::string_view type) {
    std::string_view name = catalogueType(type);
    for (const UnitSpec& s : kCatalogue)
        if (s.type == name) return &s;
    return nullptr;
}

bool isTowerType(std::string_view type) {
    const UnitSpec* s = unitSpec(type);
    return s && s->deployedShots > 0;
}

std::string unitPicture(std::string_view type, std::string_view colour) {
    const UnitSpec* s = unitSpec(type);
    if (!s) return "";
    std::string c(colour);
    if (s->type == "Base") return "BaseX_" + c + ".png";
    if (s->type == "Wall") return "wall.png";
    if (s->deployedShots > 0) return std::string(s->type) + "x_" + c + "2.png";
    return std::string(s->lookLike) + "x_" + c + ".png";
}

std::string deployedTowerPicture(std::string_view type, std::string_view colour) {
    return std::string(catalogueType(type)) + "x_" + std::string(colour) + ".png";
}

void defineUnit(BattleContext& g, Unit& u, const UnitSpec& spec) {
    BattleState& b = g.battle;
    if (spec.hasBody && u.view) giveBody(g, u, spec, spec.bodyKind);
    u.lives = u.livesinitial = spec.lives;
    u.id = b.tankId;
    if (spec.hasBody) ++b.tankId;
    setFields(u, spec);
    assignTeam(g, u);
    u.AI = "None";
    setDamping(u, spec);
    insertIntoWorld(g, u.view);
    if (!spec.hasBody) ++b.tankId;  // the flying gunner counts itself in once it is on the layer
}

void Tank01(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank01")); }
void Tank02(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank02")); }
void Tank03(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank03")); }
void Tank04(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank04")); }
void Tank05(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank05")); }
void Tank06(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank06")); }
void Tank07(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank07")); }
void Tank08(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank08")); }
void Tank09(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank09")); }
void Tank10(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank10")); }
void Tank11(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank11")); }
void Tank12(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank12")); }
void Tank13(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank13")); }
void Tank14(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank14")); }
void Tank15(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank15")); }
void Tank16(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank16")); }
void Tank17(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank17")); }
void Tank18(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank18")); }
void Tank19(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank19")); }
void Tank20(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Tank20")); }
void Base(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Base")); }
void Wall(BattleContext& g, Unit& u) { defineUnit(g, u, specOf("Wall")); }

Unit& placeUnit(BattleContext& g, std::string_view type, std::string_view colour, float x, float y, float rotation) {
    const UnitSpec* spec = unitSpec(type);
    const bool spent = type.ends_with("_done");  // a used tower's record: nothing to place, by design
    if (!spent && (!spec || !BattleState::isColour(colour))) {
        // A mistyped builder must not pass unseen: say what was asked for.
        g.print("unknown " + std::string(spec ? "colour '" : "unit type '") + std::string(spec ? colour : type) +
                "': nothing placed");
    }
    if (!spec || spent || !BattleState::isColour(colour)) {
        g.battle.spareUnit = Unit{};
        return g.battle.spareUnit;
    }
    return createUnit(g, *spec, unitPicture(spec->type, colour), colour, x, y, rotation);
}

void preDeployTower(BattleContext& g, Unit& tower) {
    if (!isMobileTower(tower)) return;
    const UnitSpec& spec = *unitSpec(tower.type);
    tower.type = std::string(spec.type);
    tower.moves = tower.reset = movesPerTurn(spec);
    tower.shots = tower.shotsreset = shotsPerTurn(spec);
    if (auto* image = dynamic_cast<tv::Image*>(tower.view.get())) {
        image->file = deployedTowerPicture(spec.type, tower.colour);
        image->natural = g.pf.assets.imageSize(image->file);
    }
    giveBody(g, tower, spec, tv::BodyKind::Static);  // outlined by the deployed picture
    setDamping(tower, spec);
}

Unit& deployTower(BattleContext& g, Unit& mobile) {
    if (!isMobileTower(mobile)) return mobile;
    const UnitSpec& spec = *unitSpec(mobile.type);
    const float keptX = mobile.x(), keptY = mobile.y(), keptRotation = mobile.rotation();
    const int keptLives = mobile.lives;
    mobile.type = std::string(spec.type) + "_done";
    mobile.x() = kOffMapX;
    mobile.lives = 0;
    Unit& placed = createUnit(g, spec, deployedTowerPicture(spec.type, mobile.colour), mobile.colour, keptX, keptY,
                              keptRotation);
    placed.type = std::string(spec.type);
    placed.moves = placed.reset = movesPerTurn(spec);
    placed.lives = keptLives;
    placed.shots = 0;  // it first fires in its next turn
    placed.shotsreset = shotsPerTurn(spec);
    return placed;
}

void makeStatic(Unit& unit) {
    if (unit.view && unit.view->body()) unit.view->body()->setKind(tv::BodyKind::Static);
}

}  // namespace tarvoss
