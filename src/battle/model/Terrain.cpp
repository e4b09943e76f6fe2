// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle/model/Terrain.h"

#include <climits>
#include <cmath>

#include "battle/model/BattleContext.h"
#include "battle/model/World.h"

namespace tarvoss {

namespace {

// Terrain stops ground units: a static box the size of its picture.
void giveStaticBody(BattleContext& g, const tv::ObjectPtr& view) {
    tv::BodySpec body;
    body.kind = tv::BodyKind::Static;
    body.density = 1;
    body.friction = 1;
    body.bounce = 0;
    g.pf.physics.addBody(view, body);
}

// A view already in the world layer is left where it stands; one in another group is taken out of
// that group before it is inserted.
void insertIntoWorld(BattleContext& g, const tv::ObjectPtr& view) {
    tv::Group& layer = worldLayer(g);
    if (!view || view->parent() == &layer) return;
    if (tv::Group* old = view->parent()) old->remove(view.get());
    layer.insert(view);
}

// The piece takes the counter's present value as its id, and the counter then moves on to the
// next. For the id to equal the piece's list position, each append must be paired with exactly one
// call. A piece without a view still gets its id and type, but no body.
void definePiece(BattleContext& g, TerrainPiece& piece, int& counter, const char* type, float alpha) {
    if (piece.view) piece.view->alpha = alpha;
    piece.id = counter;
    ++counter;
    piece.type = type;
    if (piece.view) {
        giveStaticBody(g, piece.view);
        insertIntoWorld(g, piece.view);
    }
}

TerrainPiece& placePiece(BattleContext& g, OneBasedList<TerrainPiece>& list, const std::string& picture, float x, float y,
                         float rotation) {
    auto image = g.pf.display.newImage(picture, x, y, &worldLayer(g));
    image->rotation = tv::wrapDegrees(rotation);  // a draw of 0..360 may give 360
    // Id 0 and the empty type only hold the place until definePiece fills them in.
    list.append(TerrainPiece{image, 0, ""});
    return list.back();
}

// "Within D" is a square: both axes closer than D.
bool within(float x, float y, const tv::DisplayObject& o, float d) {
    // An offset of exactly d is not near. With d = 150, offsets of 149 and 149 are near, although
    // the straight distance is about 211.
    return std::fabs(o.x - x) < d && std::fabs(o.y - y) < d;
}

bool nearAny(const OneBasedList<TerrainPiece>& list, float x, float y, float d) {
    for (const auto& t : list)
        if (t.view && within(x, y, *t.view, d)) return true;
    return false;
}

bool nearAnyUnit(const BattleContext& g, float x, float y, float d) {
    // Empty slots and units without a view are passed over.
    for (const auto& u : g.battle.tankObjects)
        if (u && u->view && within(x, y, *u->view, d)) return true;
    return false;
}

// minOre: only deposits holding more than that keep candidates away.
bool nearAnyDeposit(const BattleContext& g, float x, float y, float d, int minOre) {
    // The comparison is strict: with minOre 3000, a deposit of 3000 keeps nothing away and one of
    // 3001 does.
    for (const auto& o : g.battle.oreObjects)
        if (o.view && o.ore > minOre && within(x, y, *o.view, d)) return true;
    return false;
}

// Each colour without a player takes 3 off: a count of 20 with two colours out gives 14. The
// result may be zero or negative, and then no deposit is placed.
int oreTarget(const BattleContext& g, int count) {
    int target = count;
    for (Colour c : kEveryColour)
        if (g.battle.colour(c).player == "None") target -= 3;
    return target;
}

// Rounds to the nearest whole number, where a bare cast would cut 1999.6 down to 1999.
int worldMax(float limit) { return static_cast<int>(std::lround(limit)); }

enum class Scatter { Rock, Tree };

// Makes 999 attempts, each drawing one position, and keeps those clear of water, units, deposits
// and earlier pieces. On a crowded map fewer than count may be placed. Each piece placed joins the
// list that later attempts are tested against.
void scatterTerrain(BattleContext& g, int count, Scatter kind) {
    // treeObjects holds rocks as well as trees, so this is the distance kept from both: 50 for a
    // new rock, 30 for a new tree.
    const float treeClearance = kind == Scatter::Rock ? 50 : 30;
    const int xMax = worldMax(g.battle.worldLimits.XMax), yMax = worldMax(g.battle.worldLimits.YMax);
    int placed = 0;
    for (int attempt = 0; attempt < 999; ++attempt) {
        const float x = static_cast<float>(g.random(150, xMax - 150));
        const float y = static_cast<float>(g.random(150, yMax - 150));
        if (nearAny(g.battle.waterObjects, x, y, 150) || nearAnyUnit(g, x, y, 400) ||
            nearAnyDeposit(g, x, y, 200, INT_MIN) || nearAny(g.battle.treeObjects, x, y, treeClearance))
            continue;
        // The loop runs on after the last piece, still drawing two numbers an attempt. Leaving
        // early would change how many draws are used and so what later draws return.
        if (placed >= count) continue;
        // The picture is drawn before the angle: the image exists before it is turned.
        std::string picture = kind == Scatter::Rock ? "Rocks" + std::to_string(g.random(1, 5)) + ".png"
                                                    : (g.random(1, 3) == 1 ? "Trees2.png" : "Trees.png");
        const float rotation = static_cast<float>(g.random(0, 180));
        // Rocks take this path too, so they are stored with type "Tree" and share treeId with the
        // trees.
        placeTree(g, picture, x, y, rotation);
        ++placed;
    }
}

}  // namespace

void DefineTree(BattleContext& g, TerrainPiece& piece) { definePiece(g, piece, g.battle.treeId, "Tree", 1); }

void DefineWater(BattleContext& g, TerrainPiece& piece) { definePiece(g, piece, g.battle.waterId, "Water", 0.7f); }

// The reference from placePiece is still good after DefineTree, which adds nothing to the list.
TerrainPiece& placeTree(BattleContext& g, const std::string& picture, float x, float y, float rotation) {
    TerrainPiece& piece = placePiece(g, g.battle.treeObjects, picture, x, y, rotation);
    DefineTree(g, piece);
    return piece;
}

TerrainPiece& placeWater(BattleContext& g, float x, float y, float rotation) {
    TerrainPiece& piece = placePiece(g, g.battle.waterObjects, "Water1.png", x, y, rotation);
    DefineWater(g, piece);
    return piece;
}

OreDeposit& DefineOre(BattleContext& g, float x, float y, int amount) {
    std::vector<tv::FrameSet> sets;
    for (int f = 1; f <= 4; ++f) sets.push_back({"set" + std::to_string(f), f, 1, 1200, 0});
    auto sprite = g.pf.display.newSprite({"spriteOre.png", 300, 300, 4}, std::move(sets), &worldLayer(g));
    sprite->setSequence("set1");
    sprite->x = x;
    sprite->y = y;
    sprite->pause();
    BattleState& b = g.battle;
    b.oreObjects.append(OreDeposit{sprite, amount});
    // Raised once for each append, to keep oreId in step with the list.
    ++b.oreId;
    sprite->rotation = static_cast<float>(g.random(0, 45));
    OreDeposit& deposit = b.oreObjects.back();
    // Works on the stored entry after x is set, because an amount of 0 or less overrides x and
    // puts the deposit off the map at once.
    applyFullness(deposit);
    return deposit;
}

// Each bound belongs to the lower set: 3000 shows "set2", 3001 shows "set1".
std::string fullnessSet(int ore) {
    if (ore > 3000) return "set1";
    if (ore > 2000) return "set2";
    if (ore > 1000) return "set3";
    if (ore > 0) return "set4";
    return "";
}

// Here the limit is included: an offset of exactly 150 on an axis still reaches, unlike the strict
// test in within.
bool atDeposit(const Unit& truck, const OreDeposit& d) {
    return d.view && d.ore > 0 && std::fabs(truck.x() - d.view->x) <= kHarvestReach &&
           std::fabs(truck.y() - d.view->y) <= kHarvestReach;
}

void applyFullness(OreDeposit& deposit) {
    if (!deposit.view) return;
    std::string set = fullnessSet(deposit.ore);
    if (set.empty()) {
        // Only the view moves. The entry stays in oreObjects, so the ids of the other deposits do
        // not shift.
        deposit.view->x = kOffMapX;
        return;
    }
    // The sequence is set only when it differs, so ore falling from 2900 to 2100 keeps "set2"
    // untouched.
    if (deposit.view->sequence() != set) deposit.view->setSequence(set);
    deposit.view->pause();
}

// Up to 500 attempts, so the target may not be reached. Only deposits above 3000 hold new ones
// 1000 away; a smaller deposit may get a neighbour at any distance.
void randomOrePlacement(BattleContext& g, int count) {
    const int target = oreTarget(g, count);
    const int xMax = worldMax(g.battle.worldLimits.XMax), yMax = worldMax(g.battle.worldLimits.YMax);
    int placed = 0;
    for (int attempt = 0; attempt < 500; ++attempt) {
        const float x = static_cast<float>(g.random(100, xMax - 100));
        const float y = static_cast<float>(g.random(100, yMax - 100));
        if (nearAny(g.battle.treeObjects, x, y, 150) || nearAny(g.battle.waterObjects, x, y, 150) ||
            nearAnyUnit(g, x, y, 300) || nearAnyDeposit(g, x, y, 1000, 3000))
            continue;
        // As in scatterTerrain, positions are still drawn once the target is met.
        if (placed >= target) continue;
        // The amount is drawn before DefineOre draws the rotation, so a deposit uses its draws in
        // the order x, y, amount, angle.
        DefineOre(g, x, y, g.random(500, 5000));
        ++placed;
    }
}

void randomRockPlacement(BattleContext& g, int count) { scatterTerrain(g, count, Scatter::Rock); }

void randomTreePlacement(BattleContext& g, int count) { scatterTerrain(g, count, Scatter::Tree); }

}  // namespace tarvoss
