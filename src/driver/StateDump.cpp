// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/StateDump.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "game/Game.h"
#include "screens/QuitPrompt.h"
#include "battle/model/BattleState.h"
#include "battle/model/Terrain.h"
#include "battle/model/Unit.h"
#include "driver/Json.h"

namespace tarvoss {

namespace {

// The kind() tag decides the static_cast, so it must match the object's real class. A sprite
// reports the file of its sheet, and a kind that is neither image nor sprite gives an empty
// string.
std::string imageFileOf(const tv::DisplayObject& o) {
    if (o.kind() == tv::DisplayKind::Image) return static_cast<const tv::Image&>(o).file;
    if (o.kind() == tv::DisplayKind::Sprite) return static_cast<const tv::Sprite&>(o).sheet.file;
    return "";
}

// Asks the clock about each id in myTimers instead of taking the list's size, so ids that are no
// longer pending do not count.
int pendingTurnTimers(Game& g) {
    int n = 0;
    for (const auto& id : g.battle.myTimers)
        if (g.pf.clock.isPending(id)) ++n;
    return n;
}

// Walks the whole stage but lists only objects that are shown and have a tap or touch handler, so
// a plain label or picture is absent here. The rect is x, y, width, height.
void writeObjects(JsonWriter& j, Game& g) {
    j.key("objects").beginArray();
    tv::forEachObject(g.pf.display.stage(), [&](tv::DisplayObject& obj) {
        if (!(obj.onTap || obj.onTouch) || !obj.isShown()) return;
        tv::Rect r = obj.screenBounds();
        j.beginObject().field("name", obj.name);
        j.key("rect").beginArray().value(r.x).value(r.y).value(r.w).value(r.h).endArray();
        j.endObject();
    });
    j.endArray();
}

void writeSounds(JsonWriter& j, Game& g) {
    j.key("sounds").beginArray();
    for (const auto& s : g.pf.audio.takePlayed())
        j.beginObject().field("file", s.file).field("channel", s.channel).field("atMs", s.atMs).endObject();
    j.endArray();
}

void writeConsole(JsonWriter& j, Game& g) {
    j.key("console").beginArray();
    for (const auto& line : g.pf.console.takeSinceLast()) j.value(line);
    j.endArray();
}

// Writes each colour as a key of the object that is already open, so in the dump the colours stand
// beside WhoseTurn and turnsPlayed, not under a key of their own.
void writeColours(JsonWriter& j, Game& g) {
    for (Colour colour : kEveryColour) {
        const ColourState& c = g.battle.colour(colour);
        j.key(colourName(colour)).beginObject();
        j.field("player", c.player).field("team", teamName(c.team)).field("money", c.money);
        j.field("statMoney", c.statMoney).field("units", c.units);
        j.key("deploy").beginArray().value(c.deployX).value(c.deployY).endArray();
        j.key("trend").beginArray();
        for (double t : c.trend) j.value(t);
        j.endArray();
        // The level is written only while the computer plays the colour; for another player the
        // string is empty even if c.computer holds something.
        j.field("computer", c.player == "Computer" ? c.computer : "");  // "Standard" or "Veteran"
        j.endObject();
    }
}

// The rules part of a unit is written in any case, the place and look only when it has a view. A
// reader of the dump must therefore treat x to hasTouch as optional.
void writeUnit(JsonWriter& j, const Unit& u) {
    j.beginObject();
    j.field("id", u.id).field("type", u.type.name());
    j.field("colour", colourName(u.colour)).field("team", teamName(u.team));
    j.field("lives", u.lives).field("livesinitial", u.livesinitial).field("removeN", u.removeN);
    j.field("damageObj", damageMarkName(u.damageObj)).field("range", u.range).field("damage", u.damage);
    j.field("vision", u.vision).field("stealth", u.stealth).field("movePower", u.movePower);
    j.field("accuracy", u.accuracy).field("critical", u.critical).field("XP", u.XP);
    j.field("killedBy", u.killedBy.name()).field("reset", u.reset).field("moves", u.moves);
    j.field("shots", u.shots).field("shotsreset", u.shotsreset).field("AI", u.AI.str());
    if (u.view) {
        // The angle is wrapped for the reader here, while stateHash() takes the view's rotation as
        // it stands.
        j.field("x", u.view->x).field("y", u.view->y).field("rotation", tv::wrapDegrees(u.view->rotation));
        j.field("alpha", u.view->alpha).field("isVisible", u.view->isVisible);
        j.field("hasTouch", static_cast<bool>(u.view->onTouch));
    }
    j.endObject();
}

// Serves trees and water alike; key names the array. A piece without a view keeps its entry, with
// id and type alone.
void writeTerrain(JsonWriter& j, const char* key, const OneBasedList<TerrainPiece>& list) {
    j.key(key).beginArray();
    for (const auto& t : list) {
        j.beginObject().field("id", t.id).field("type", t.type);
        if (t.view) j.field("file", imageFileOf(*t.view)).field("x", t.view->x).field("y", t.view->y)
                       .field("rotation", tv::wrapDegrees(t.view->rotation)).field("alpha", t.view->alpha);
        j.endObject();
    }
    j.endArray();
}

// Opens no object of its own: its keys land in the root object that dumpState() has begun, so a
// new key must not clash with those written there.
void writeBattle(JsonWriter& j, Game& g) {
    BattleState& b = g.battle;
    j.field("WhoseTurn", colourName(b.WhoseTurn)).field("turnsPlayed", b.turnsPlayed).field("armed", b.armed);
    j.field("ScaleX", b.ScaleX).field("cameraX", b.cameraX).field("cameraY", b.cameraY).field("Map", b.Map);
    j.key("worldLimits").beginObject().field("XMin", b.worldLimits.XMin).field("YMin", b.worldLimits.YMin)
        .field("XMax", b.worldLimits.XMax).field("YMax", b.worldLimits.YMax).endObject();
    j.field("FogOfWarFlag", b.FogOfWarFlag).field("diffStatus", b.diffStatus).field("buyMenuOptions", b.buyMenuOptions);
    j.field("tankId", b.tankId).field("groundTiles", b.Ground.size());
    writeColours(j, g);
    j.key("tankObjects").beginArray();
    // Empty slots are skipped, so a unit's index in this array can differ from its index in
    // tankObjects; the id is what identifies it.
    for (const auto& u : b.tankObjects) if (u) writeUnit(j, *u);
    j.endArray();
    writeTerrain(j, "treeObjects", b.treeObjects);
    writeTerrain(j, "waterObjects", b.waterObjects);
    j.key("oreObjects").beginArray();
    // A deposit is written even without a view, and no id is given, so its place in the array is
    // what tells one from another.
    for (const auto& d : b.oreObjects) {
        j.beginObject().field("ore", d.ore);
        if (d.view) j.field("x", d.view->x).field("y", d.view->y).field("set", d.view->sequence());
        j.endObject();
    }
    j.endArray();
    j.key("myTimers").beginObject().field("pending", pendingTurnTimers(g)).endObject();
}

// What the desktop additions show: the quit question, the settings, the overview, the
// tooltip, the unit panel, the floating numbers and a watched computer turn.
void writeDesktop(JsonWriter& j, Game& g) {
    const DesktopView& d = g.battleScreen.desk;
    j.key("desktop").beginObject();
    j.field("quitPrompt", quitPromptShown(g)).field("fullscreen", g.app.fullscreen);
    j.field("fullscreenNow", g.pf.fullscreen()).field("computerTurnsShown", g.app.computerTurnsShown);
    j.field("overview", d.overview != nullptr);
    j.key("overviewUnits").beginArray();
    for (int id : d.overviewUnits) j.value(id);
    j.endArray();
    j.field("tooltip", d.tooltipText).field("panel", d.panelText).field("panelUnit", d.panelUnit);
    // The view is held weakly: a number whose display object is gone is left out although its
    // entry is still in the list.
    j.key("floating").beginArray();
    for (const FloatingNumber& f : d.floating)
        if (!f.view.expired()) j.beginObject().field("unit", f.unitId).field("text", f.text).endObject();
    j.endArray();
    const ComputerWatch& w = d.watch;
    j.key("watch").beginObject().field("active", w.active).field("onlooker", colourName(w.onlooker));
    j.field("fast", w.fast);
    j.field("skipping", w.skipping).field("actor", w.actor).endObject();
    j.endObject();
}

// One FNV-1a pass that continues from h: xor the byte, then multiply, wrapping modulo 2^64.
// Reading the characters as unsigned char keeps bytes above 127 from being sign-extended into the
// upper bits.
std::uint64_t fnv(std::uint64_t h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

// Only when playing online, so that a local game's dump stays as it was.
void writeOnline(JsonWriter& j, const OnlineStatus& o) {
    if (!o.active) return;
    j.key("online").beginObject();
    j.field("server", o.server).field("player", o.player).field("game", o.game);
    j.key("seats").beginArray();
    for (const auto& seat : o.seats) j.value(seat);
    j.endArray();
    // The callback is tested before the call because it may be unset; that case is reported as
    // reconnecting too.
    j.field("connection", o.connected && o.connected() ? "connected" : "reconnecting");
    j.field("lastHashCheck", o.lastHashCheck).field("battle", o.battle);
    j.key("chat").beginObject().field("room", o.chat.room);
    j.key("lines").beginArray();
    for (const auto& line : o.chat.lines) j.beginObject().field("player", line.player).field("text", line.text).endObject();
    j.endArray().endObject();
    j.endObject();
}

}  // namespace

// The sections share one writer and append to the root object, so each must close whatever it
// opens before the next begins.
std::string dumpState(Game& g) {
    JsonWriter j;
    j.beginObject();
    j.field("screen", g.app.screen);
    j.field("MaxUnlocked", g.app.MaxUnlocked).field("fxVol", g.app.fxVol).field("musicVol", g.app.musicVol);
    j.field("activeListeners", g.app.activeListeners).field("gameTimeMs", g.pf.clock.nowMs());
    writeBattle(j, g);
    writeDesktop(j, g);
    writeObjects(j, g);
    writeSounds(j, g);
    writeConsole(j, g);
    writeOnline(j, g.app.online);
    j.endObject();
    return j.str();
}

// Folds the state into one number piece by piece. The order of the pieces counts, so adding,
// dropping or moving one changes the result, and hashes compare only between programs that feed
// the same sequence.
std::string stateHash(Game& g) {
    // Positions are rounded so that the hash names the state a person sees, and so that it
    // is the same whatever the order of floating-point work inside the physics engine.
    std::uint64_t h = 1469598103934665603ULL;
    // The bar after each piece keeps its borders in the hash: "12" then "3" gives 12|3| while "1"
    // then "23" gives 1|23|.
    auto add = [&h](std::string_view s) { h = fnv(h, s); h = fnv(h, "|"); };
    // A place is hashed as the text printf's "%.2f,%.2f,%.2f,%.3f,%d" gives, cut to the 127
    // characters its buffer held. to_chars writes the very same digits many times faster, and
    // a replayed battle makes a hash at every hand-over.
    char buf[256];  // room for four of the longest floats
    // For x 10, y 20.5, rotation 0, alpha 1 and a visible object the text is
    // 10.00,20.50,0.00,1.000,1. It is built in the shared buf, which add() has consumed before the
    // next place overwrites it.
    auto place = [&](const tv::DisplayObject& o) {
        char* p = buf;
        auto number = [&](float v, int decimals) {
            p = std::to_chars(p, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr;
            *p++ = ',';
        };
        number(o.x, 2);
        number(o.y, 2);
        number(o.rotation, 2);
        number(o.alpha, 3);
        *p++ = o.isVisible ? '1' : '0';
        // Four of the longest floats would make 178 characters, which fits buf; the cut then drops
        // the tail, the visible flag included.
        add(std::string_view(buf, std::min<std::size_t>(static_cast<std::size_t>(p - buf), 127)));
    };
    const BattleState& b = g.battle;
    add(colourText(b.WhoseTurn));
    add(std::to_string(b.turnsPlayed));
    for (Colour colour : kEveryColour) {
        const ColourState& c = g.battle.colour(colour);
        // Of a colour only these three count; statMoney, the deploy point and the trend appear in
        // the dump but do not affect the hash.
        add(c.player + teamText(c.team) + std::to_string(c.money));
    }
    for (const auto& u : b.tankObjects) {
        if (!u) continue;
        add(u->type.str() + colourText(u->colour) + std::to_string(u->lives) + "/" + std::to_string(u->XP) + "/" +
            u->AI.str());
        if (u->view) place(*u->view);
    }
    for (const auto& t : b.treeObjects) if (t.view) place(*t.view);
    for (const auto& t : b.waterObjects) if (t.view) place(*t.view);
    // The amount alone is hashed, not the place, and an entry is made for each deposit, so the
    // sequence stays aligned with the list.
    for (const auto& d : b.oreObjects) add(std::to_string(d.ore));
    // The frame and the random state tell apart two runs whose boards still look the same, for
    // instance when one has drawn an extra random number.
    add(std::to_string(g.pf.clock.frame()));
    add(std::to_string(g.pf.random.state()));
    add(g.app.screen);
    // Zero padding makes the result 16 hex digits whatever the value. buf is free again here, and
    // the return copies it into a string.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Gives a pointer into the display tree, not a copy, or null when no shown object has the name.
tv::DisplayObject* findShownObject(Game& g, const std::string& name) {
    tv::DisplayObject* best = nullptr;
    bool bestTakesInput = false;
    // Later in the walk is higher on the screen.
    tv::forEachObject(g.pf.display.stage(), [&](tv::DisplayObject& obj) {
        if (obj.name != name || !obj.isShown()) return;
        bool takesInput = obj.onTap || obj.onTouch;
        // A later match replaces the earlier one unless that would swap an object taking input for
        // one that does not. A button followed by a label of the same name stays the button; a
        // label followed by a button, or by another label, gives the later one.
        if (!best || takesInput || !bestTakesInput) {
            best = &obj;
            bestTakesInput = takesInput;
        }
    });
    return best;
}

}  // namespace tarvoss
