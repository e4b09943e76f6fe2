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
    // Fields not set here keep UnitSpec's defaults. The functions below change them on a copy, and
    // as all are constexpr, the table is built at compile time.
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
    // A type is created as itself and looks like itself unless tower() or decoy() says otherwise;
    // isDecoy compares lookLike with type.
    s.createdAs = type;
    s.lookLike = type;
    return s;
}

// Each of these takes a row by value and returns the changed copy, so they can be nested. The
// outer call runs last and wins where both set a field.
constexpr UnitSpec density(UnitSpec s, float d) { s.density = d; return s; }
constexpr UnitSpec fires(UnitSpec s, FireKind kind, ComputerShotKind computer) {
    s.fireKind = kind;
    s.computerShot = computer;
    return s;
}
// Sets the fire kind and the blast together, so that a row with area fire also has its blast
// numbers.
constexpr UnitSpec blasts(UnitSpec s, ComputerShotKind computer, AreaBlast blast) {
    s = fires(s, FireKind::Area, computer);
    s.blast = blast;
    return s;
}
// The rows and areaBlastOf(AreaBlastKind) share these constants, so a unit and a lookup by kind
// give the same numbers.
constexpr AreaBlast kRocketBlast{AreaBlastKind::Rockets, 100, 50};
constexpr AreaBlast kDeathHeadBlast{AreaBlastKind::DeathHead, 150, 150, 200};
constexpr AreaBlast kAirGunBlast{AreaBlastKind::AirGuns, 50, 50};
constexpr AreaBlast kAntiAirBlast{AreaBlastKind::AntiAir, 50, 50};
constexpr UnitSpec rockets(UnitSpec s) { return blasts(s, ComputerShotKind::Rockets, kRocketBlast); }
constexpr UnitSpec antiAir(UnitSpec s) {
    s.antiAir = true;
    return blasts(s, ComputerShotKind::AntiAir, kAntiAirBlast);
}
// The kamikaze blows itself up; the computer never fires it.
constexpr UnitSpec kamikaze(UnitSpec s) { return fires(s, FireKind::Detonate, ComputerShotKind::None); }
// Changes the computer's shot alone; the fire kind stays at UnitSpec's default.
constexpr UnitSpec repairer(UnitSpec s) { s.repairs = true; s.computerShot = ComputerShotKind::Repair; return s; }

// The last value decides how newUnitView leaves the sprite: the rotor plays from the start, the
// truck stands paused.
constexpr SpriteSheet kRotorSheet{150, 170, 2, "fly", 150, true};
// 208 shared by three frames is about 69.33; whole-number division would cut it to 69.
constexpr SpriteSheet kTruckSheet{208.0f / 3, 130, 3, "drive", 800, false};
// The row keeps a pointer to the sheet, so the sheet has to be a constant that lives as long as
// the table.
constexpr UnitSpec truck(UnitSpec s) { s.harvests = true; s.sheet = &kTruckSheet; return s; }
constexpr UnitSpec alpha(UnitSpec s, float a) { s.alpha = a; return s; }
// A decoy wears another type's picture and vanishes at the first end of round after it falls.
constexpr UnitSpec decoy(UnitSpec s, std::string_view looksLike) { s.removeN = 2; s.lookLike = looksLike; return s; }
// A tower is created mobile and fires deployedShots a turn once set up.
constexpr UnitSpec tower(UnitSpec s, std::string_view mobileType, std::string_view spentType, int deployedShots) {
    // A deployedShots above 0 is what marks a tower elsewhere: isTower, isTowerType, unitPicture
    // and the form set in setFields all go by it. The row's own shots, 0 for each tower, are what
    // the mobile form starts with.
    s.createdAs = mobileType;
    s.spentAs = spentType;
    s.deployedShots = deployedShots;
    return s;
}
// The air gunner flies over everything and fires into a box around its target.
constexpr UnitSpec gunner(UnitSpec s) {
    // defineUnit gives a flying unit no physics body, so contacts do not touch it.
    s.flies = true;
    s.sheet = &kRotorSheet;
    s.buttonPicture = true;
    return blasts(s, ComputerShotKind::AirGuns, kAirGunBlast);
}
constexpr UnitSpec wall(UnitSpec s) {
    s.bodyKind = tv::BodyKind::Kinematic;
    s.removeN = 3;
    // Walls leave the tank naming rule below, and unitPicture gives them one picture for all
    // colours.
    s.isWall = true;
    return fires(s, FireKind::Gun, ComputerShotKind::None);
}
constexpr UnitSpec base(UnitSpec s) {
    s.bodyKind = tv::BodyKind::Static;
    s.density = 100;
    s.friction = 1;
    s.bullet = false;
    // setFields then stores an accuracy of 0, whatever the column says.
    s.hasAccuracy = false;
    s.isBase = true;
    return fires(s, FireKind::Gun, ComputerShotKind::None);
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
    repairer(row("Tank10", N_("REPAIR TANK"),      2, -5, -5, 3, 1.3, 7,    0, 0, 1, 1, 1)),
    tower(row("Tank11", N_("DEFENCE TOWER"),      10,  4,  2, 7, 1,   11,   1, 1, 1, 0, 1),
          "Tank11_ini", "Tank11_done", 3),
    rockets(row("Tank12", N_("V2 LAUNCHER"),       3,  2,  4, 3, 1,   8,    1, 2, 2, 1, 1)),
    rockets(row("Tank13", N_("BEHEMOTH"),          5,  2,  5, 3, 1,   10,   1, 2, 1, 2, 1)),
    blasts(row("Tank14", N_("DEATH HEAD"),         4,  2,  6, 3, 1,   9,    1, 3, 1, 1, 1),
           ComputerShotKind::DeathHead, kDeathHeadBlast),
    rockets(tower(row("Tank15", N_("MISSILE TOWER"), 8,  2,  5, 7, 1,   11,   1, 3, 1, 0, 1),
                  "Tank15_ini", "Tank15_done", 1)),
    kamikaze(row("Tank16", N_("KAMIKAZE"),         1,  2,  8, 3, 1,   7,    1, 4, 3, 1, 1)),
    gunner(row("Tank17", N_("AIR GUNNER"),         4,  2,  2, 8, 1,   11,   1, 1, 1, 3, 1)),
    antiAir(row("Tank18", N_("ANTI-AIR TANK"),     2,  3,  2, 6, 1,   7,    1, 2, 2, 1, 1)),
    antiAir(tower(row("Tank19", N_("ANTI-AIR TOWER"), 8,  4,  2, 7, 1,  11,   1, 2, 1, 0, 1),
                  "Tank19_ini", "Tank19_done", 2)),
    truck(row("Tank20", N_("ORE TRUCK"),           8, -1,  1, 7, 1,   9,    1, 0, 2, 1, 1)),
    base(row("Base", "",                           9,  0,  0, 6, 1,   0,    0, 0, 0, 0, 99999999)),
    wall(row("Wall", "",                           7, -2,  1, 7, 0.8, 9,    1, 0, 0, 0, 1)),
}};

// A tank's caption reads its number from its name: every tank is called "Tank" and two digits.
constexpr bool tanksNamedByNumber(const std::array<UnitSpec, 22>& rows) {
    for (const UnitSpec& r : rows) {
        const std::string_view t = r.type;
        // Base and wall have names without a number and are exempt.
        if (r.isBase || r.isWall) continue;
        // The length is tested first, so the digits at 4 and 5 exist when they are read. "Tank7"
        // fails by length, "TankAB" by its digits.
        if (t.size() != 6 || t.substr(0, 4) != "Tank" || t[4] < '0' || t[4] > '9' || t[5] < '0' || t[5] > '9')
            return false;
    }
    return true;
}
// A new row that breaks the rule stops the build.
static_assert(tanksNamedByNumber(kCatalogue));

// For names known to be in the table: unitSpec answers null for others, and that is not tested
// here.
const UnitSpec& specOf(std::string_view type) { return *unitSpec(type); }

// The type name without its tower-state suffix: "Tank11_ini" -> "Tank11".
std::string_view catalogueType(std::string_view type) {
    // Names without a suffix come back unchanged, unknown ones too. The result points into the
    // caller's text and must not outlive it.
    for (std::string_view suffix : {std::string_view("_ini"), std::string_view("_done")})
        if (type.ends_with(suffix)) return type.substr(0, type.size() - suffix.size());
    return type;
}

void giveBody(BattleContext& g, Unit& u, const UnitSpec& spec, tv::BodyKind kind) {
    // The view must exist; both callers test that before they come here.
    tv::BodySpec body;
    body.kind = kind;
    body.density = spec.density;
    body.friction = spec.friction;
    body.bounce = 0;
    body.fixedRotation = true;  // a contact shoves a unit but never turns it: only the rules do
    g.pf.physics.addBody(u.view, body);
}

void setDamping(Unit& u, const UnitSpec& spec) {
    // A flyer or a unit without a view has no body and is left alone. For the others giveBody must
    // have run first.
    tv::Body* body = u.view ? u.view->body() : nullptr;
    if (!body) return;
    body->setLinearDamping(spec.linearDamping);
    body->setAngularDamping(kAngularDamping);
    body->setBullet(spec.bullet);
}

// Copies the row's fighting values into the unit. Lives, id and team are left to defineUnit.
void setFields(Unit& u, const UnitSpec& spec) {
    u.removeN = spec.removeN;
    u.damageObj = DamageMark::None;
    u.range = spec.range;
    u.damage = spec.damage;
    u.vision = spec.vision;
    u.stealth = spec.stealth;
    u.movePower = spec.movePower;
    u.hasAccuracy = spec.hasAccuracy;
    u.accuracy = spec.hasAccuracy ? spec.accuracy : 0;
    u.critical = spec.critical;
    // The opacity belongs to the view, so a unit without one skips it.
    if (u.view) u.alpha() = spec.alpha;
    u.XP = 0;
    u.killedBy = KillCredit{};
    u.reset = u.moves = spec.moves;
    u.shots = u.shotsreset = spec.shots;
    // A type with deployed shots starts in its mobile form, all others standing: Tank11 is mobile,
    // Tank01 standing.
    u.type = UnitType(spec, spec.deployedShots > 0 ? UnitForm::Mobile : UnitForm::Standing);
}

void insertIntoWorld(BattleContext& g, const tv::ObjectPtr& view) {
    tv::Group& layer = worldLayer(g);
    // Views made by newUnitView are already on the layer, so for them nothing happens. One that
    // hangs in another group is taken out of it first.
    if (!view || view->parent() == &layer) return;
    if (tv::Group* old = view->parent()) old->remove(view.get());
    layer.insert(view);
}

tv::ObjectPtr newUnitView(BattleContext& g, const UnitSpec& spec, const std::string& picture) {
    tv::Group* layer = &worldLayer(g);
    // A type without a sheet is a plain image; preDeployTower relies on that when it swaps a
    // tower's picture.
    if (!spec.sheet) return g.pf.display.newImage(picture, 0, 0, layer);
    const SpriteSheet& sheet = *spec.sheet;
    const std::string sequence(sheet.sequence);
    auto sprite = g.pf.display.newSprite({picture, sheet.frameWidth, sheet.frameHeight, sheet.frames},
                                         {{sequence, 1, sheet.frames, sheet.sequenceMs, 0}}, layer);
    sprite->setSequence(sequence);
    if (sheet.alwaysPlays)
        sprite->play();
    else
        sprite->pause();
    return sprite;
}

const UnitSpec* rowOf(const Unit& u) { return u.type.row(); }
// A unit without a row, and so without a type, has no trait: the answer is false.
bool has(const Unit& u, bool UnitSpec::*trait) { return rowOf(u) && rowOf(u)->*trait; }

// Creates the view, stores the record at tankId and applies the row.
Unit& createUnit(BattleContext& g, const UnitSpec& spec, const std::string& picture, Colour colour, float x, float y,
                 float rotation) {
    auto unit = std::make_shared<Unit>();
    // The view is attached before the position, the rotation and the opacity are set. The colour
    // has to be there before defineUnit, which copies that colour's team.
    attachView(unit, newUnitView(g, spec, picture));
    unit->x() = x;
    unit->y() = y;
    unit->rotation() = tv::wrapDegrees(rotation);
    unit->colour = colour;
    // The list and tankId must advance together: defineUnit hands out the id by which the unit is
    // later found in the list.
    g.battle.tankObjects.append(unit);
    defineUnit(g, *unit, spec);
    return *unit;
}

}  // namespace

// The view is required because deploying swaps its picture or takes over its position.
bool isMobileTower(const Unit& u) { return u.view && u.type.form() == UnitForm::Mobile; }

bool isDecoy(const UnitSpec& s) { return s.lookLike != s.type; }
bool flies(const Unit& u) { return has(u, &UnitSpec::flies); }
bool harvests(const Unit& u) { return has(u, &UnitSpec::harvests); }
bool repairs(const Unit& u) { return has(u, &UnitSpec::repairs); }
bool isBase(const Unit& u) { return has(u, &UnitSpec::isBase); }
bool isWall(const Unit& u) { return has(u, &UnitSpec::isWall); }
// True in all three forms, mobile, standing and spent; the tests below tell them apart.
bool isTower(const Unit& u) { return rowOf(u) && rowOf(u)->deployedShots > 0; }
bool isDeployedTower(const Unit& u) { return isTower(u) && u.type.form() == UnitForm::Standing; }
bool isSpentTower(const Unit& u) { return u.type.form() == UnitForm::Spent; }
bool isAntiAir(const Unit& u) { return has(u, &UnitSpec::antiAir); }
// Of the two anti-air types this is Tank18; Tank19 is a tower and answers to isAntiAirTower once
// it stands.
bool isAntiAirGun(const Unit& u) { return isAntiAir(u) && !isTower(u); }
bool isAntiAirTower(const Unit& u) { return isAntiAir(u) && isDeployedTower(u); }
// A mobile tower's fire kind is Detonate too, so towers are ruled out first.
bool isKamikaze(const Unit& u) { return !isTower(u) && fireKindOf(u) == FireKind::Detonate; }

FireKind fireKindOf(const Unit& u) {
    // The form goes before the row. Tank15 gives Detonate while mobile, Area from its row once it
    // stands, and Gun when spent.
    switch (u.type.form()) {
        case UnitForm::Mobile: return FireKind::Detonate;  // its one shot is its deployment
        case UnitForm::Spent: return FireKind::Gun;
        case UnitForm::Standing: break;
    }
    return rowOf(u) ? rowOf(u)->fireKind : FireKind::Gun;
}

ComputerShotKind computerShotKind(const Unit& u) {
    // A tower that is still mobile, or spent, has no shot for the computer, though its row names
    // one: Tank19 gives AntiAir only when standing.
    if (!rowOf(u) || u.type.form() != UnitForm::Standing) return ComputerShotKind::None;
    return rowOf(u)->computerShot;
}

const AreaBlast& areaBlastOf(const Unit& u) {
    // Static, because a reference to it is returned.
    static constexpr AreaBlast kNone{};
    if (!rowOf(u) || u.type.form() != UnitForm::Standing) return kNone;
    return rowOf(u)->blast;
}

const AreaBlast& areaBlastOf(AreaBlastKind kind) {
    static constexpr AreaBlast kNone{};
    switch (kind) {
        case AreaBlastKind::Rockets: return kRocketBlast;
        case AreaBlastKind::DeathHead: return kDeathHeadBlast;
        case AreaBlastKind::AirGuns: return kAirGunBlast;
        case AreaBlastKind::AntiAir: return kAntiAirBlast;
        case AreaBlastKind::None: break;
    }
    return kNone;
}

std::span<const UnitSpec> unitCatalogue() { return kCatalogue; }

const UnitSpec* unitSpec(std::string_view type) {
    // The suffix is cut first, so "Tank11", "Tank11_ini" and "Tank11_done" lead to the same row.
    // The pointer leads into the constant table and stays valid; an unknown name gives null.
    std::string_view name = catalogueType(type);
    for (const UnitSpec& s : kCatalogue)
        if (s.type == name) return &s;
    return nullptr;
}

bool isTowerType(std::string_view type) {
    const UnitSpec* s = unitSpec(type);
    return s && s->deployedShots > 0;
}

std::string unitPicture(std::string_view type, Colour colour) {
    const UnitSpec* s = unitSpec(type);
    if (!s) return "";
    const std::string c = colourText(colour);
    if (s->isBase) return "BaseX_" + c + ".png";
    if (s->isWall) return "wall.png";
    // The 2 before ".png" marks the mobile tower; deployedTowerPicture builds the same name
    // without it.
    if (s->deployedShots > 0) return std::string(s->type) + "x_" + c + "2.png";
    // Goes by lookLike, so the decoy Tank07 gets a name that starts with "Tank01x_", the same
    // picture as the real one.
    return std::string(s->lookLike) + "x_" + c + ".png";
}

std::string deployedTowerPicture(std::string_view type, Colour colour) {
    // Builds the name without asking the catalogue, so the type has to be a tower's already.
    return std::string(catalogueType(type)) + "x_" + colourText(colour) + ".png";
}

void defineUnit(BattleContext& g, Unit& u, const UnitSpec& spec) {
    BattleState& b = g.battle;
    // The body is made before setDamping, which would otherwise find none and do nothing.
    if (!spec.flies && u.view) giveBody(g, u, spec, spec.bodyKind);
    u.lives = u.livesinitial = spec.lives;
    // The unit takes the current number and the counter moves on once, here or at the end: with
    // tankId at 5 the unit is 5 and the next one 6.
    u.id = b.tankId;
    if (!spec.flies) ++b.tankId;
    setFields(u, spec);
    // Needs the colour, which the caller has to set beforehand.
    assignTeam(g, u);
    u.AI = StandingOrder{};
    setDamping(u, spec);
    insertIntoWorld(g, u.view);
    if (spec.flies) ++b.tankId;  // the flying gunner counts itself in once it is on the layer
}

// Each of these functions applies the row of its name to a unit that exists already. It uses up an
// id but does not put the unit into tankObjects, which createUnit does itself.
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

namespace {

// What placeUnit hands out when it places nothing; a mistyped builder must not pass unseen, so
// what was asked for is said (a used tower's record is nothing to place, by design).
Unit& placeNothing(BattleContext& g, std::string_view type, bool known, std::string_view colourAskedFor) {
    // When both type and colour are unknown, the type is the one named.
    if (!type.ends_with("_done"))
        g.print("unknown " + std::string(known ? "colour '" : "unit type '") +
                std::string(known ? colourAskedFor : type) + "': nothing placed");
    // Wiped each time, so nothing an earlier caller wrote shows. The caller can fill it in as
    // usual, but it is in no list and takes no part in the battle.
    g.battle.spareUnit = Unit{};
    return g.battle.spareUnit;
}

}  // namespace

Unit& placeUnit(BattleContext& g, std::string_view type, Colour colour, float x, float y, float rotation) {
    const UnitSpec* spec = unitSpec(type);
    if (!spec || type.ends_with("_done") || colour == Colour::None)
        return placeNothing(g, type, spec != nullptr, colourName(colour));
    // Takes the type from the row, not from the argument, so "Tank11_ini" and "Tank11" place the
    // same mobile tower.
    return createUnit(g, *spec, unitPicture(spec->type, colour), colour, x, y, rotation);
}

Unit& placeUnit(BattleContext& g, std::string_view type, std::string_view colour, float x, float y, float rotation) {
    // A name that is no colour goes to placeNothing as it was written, so the message can quote
    // it.
    if (const std::optional<Colour> c = colourNamed(colour)) return placeUnit(g, type, *c, x, y, rotation);
    return placeNothing(g, type, unitSpec(type) != nullptr, colour);
}

// Sets the tower up in place: the record keeps its id, lives and position. deployTower makes a
// second record instead.
void preDeployTower(BattleContext& g, Unit& tower) {
    if (!isMobileTower(tower)) return;
    const UnitSpec& spec = *tower.type.row();
    tower.type = UnitType(spec, UnitForm::Standing);
    tower.moves = tower.reset = movesPerTurn(spec);
    // These shots can be used at once, while a tower set up by deployTower starts with 0.
    tower.shots = tower.shotsreset = shotsPerTurn(spec);
    if (auto* image = dynamic_cast<tv::Image*>(tower.view.get())) {
        image->file = deployedTowerPicture(spec.type, tower.colour);
        // The size is read again for the new picture before the body is made from it.
        image->natural = g.pf.assets.imageSize(image->file);
    }
    giveBody(g, tower, spec, tv::BodyKind::Static);  // outlined by the deployed picture
    // Repeated because the body is a new one.
    setDamping(tower, spec);
}

Unit& deployTower(BattleContext& g, Unit& mobile) {
    if (!isMobileTower(mobile)) return mobile;
    const UnitSpec& spec = *mobile.type.row();
    // Copied before the old record is moved off the map and its lives are set to 0.
    const float keptX = mobile.x(), keptY = mobile.y(), keptRotation = mobile.rotation();
    const int keptLives = mobile.lives;
    // The old record stays in the list, so the ids of the other units still fit their places.
    // Spent, with no lives and off the map, it no longer counts as a live unit.
    mobile.type = UnitType(spec, UnitForm::Spent);
    mobile.x() = kOffMapX;
    mobile.lives = 0;
    Unit& placed = createUnit(g, spec, deployedTowerPicture(spec.type, mobile.colour), mobile.colour, keptX, keptY,
                              keptRotation);
    // createUnit has just set the mobile form, full lives and the row's moves and shots, so these
    // lines must follow it.
    placed.type = UnitType(spec, UnitForm::Standing);
    placed.moves = placed.reset = movesPerTurn(spec);
    // livesinitial keeps the row's value: a Tank11 damaged to 6 stands with 6 of 10.
    placed.lives = keptLives;
    placed.shots = 0;  // it first fires in its next turn
    placed.shotsreset = shotsPerTurn(spec);
    return placed;
}

void makeStatic(Unit& unit) {
    // A unit without a body, such as a flyer, is left as it is.
    if (unit.view && unit.view->body()) unit.view->body()->setKind(tv::BodyKind::Static);
}

}  // namespace tarvoss
