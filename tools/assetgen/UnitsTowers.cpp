// SPDX-License-Identifier: GPL-3.0-or-later
// The three towers: a square gun emplacement, a round missile emplacement and an octagonal
// anti-air emplacement, each with its mobile (undeployed) carrier.
#include <cmath>

#include "UnitParts.h"
#include "Units.h"

namespace assetgen {

namespace {
// Spaces count bags evenly around a circle of radius r, starting on the right. The product with
// kPi is already floating point, so the division by count loses nothing, and a count of zero skips
// the loop before any division.
void sandbags(cairo_t* cr, double cx, double cy, double r, int count) {
    for (int i = 0; i < count; ++i) {
        double a = 2 * kPi * i / count;
        cairo_save(cr);
        cairo_translate(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        // The extra quarter turn lays the 12 unit side along the circle instead of pointing
        // outwards. At angle 0, the rightmost bag therefore stands upright.
        cairo_rotate(cr, a + kPi / 2);
        roundedRect(cr, -6, -3.5, 12, 7, 3.5);
        cairo_restore(cr);
        setColour(cr, rgb255(168, 150, 110));
        cairo_fill_preserve(cr);
        setColour(cr, rgb255(70, 60, 40));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// Stretches a unit circle to rx by ry, then restores before stroking so the outline does not get
// stretched too. Neither radius may be zero, because cairo rejects a zero scale and puts the
// context in an error state.
void radarDish(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    horizontalGradient(cr, cx - rx, cx + rx, rgb255(220, 222, 214), rgb255(96, 98, 92));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    setColour(cr, kInk, 0.6);
    cairo_set_line_width(cr, 0.8);
    for (int i = -2; i <= 2; ++i) {
        // The five ribs are 0.38 rx apart, which for rx = 15 is 5.7.
        cairo_move_to(cr, cx + i * rx * 0.38, cy - ry * 0.8);
        cairo_line_to(cr, cx + i * rx * 0.38, cy + ry * 0.8);
    }
    cairo_stroke(cr);
    circle(cr, cx, cy, 1.8);
    setColour(cr, kInk);
    cairo_fill(cr);
}

// The shared base of the three mobile towers: tracks, hull and cab for the whole image. Callers
// run it first, because the hull would paint over any cargo already there.
void carrier(cairo_t* cr, const Team& team, double w, double h) {
    drawTrack(cr, 3, 8, 12, h - 12);
    drawTrack(cr, w - 15, 8, 12, h - 12);
    chamferedRect(cr, 9, 10, w - 18, h - 15, 5);
    paintHull(cr, team, 9, w - 9);
    // Driver's cab at the front.
    roundedRect(cr, 13, 12, w - 26, 14, 3);
    paintHull(cr, team, 13, w - 13, 1.1);
    setColour(cr, kGlass);
    cairo_rectangle(cr, 16, 14, w - 32, 3);
    cairo_fill(cr);
}

// Folded kit marking: diagonal yellow "transport" chevrons.
void foldLines(cairo_t* cr, double x, double y, double w, double hgt) {
    // One horizontal and one vertical line cross at the middle of the box. Both go into one
    // stroke, so the translucent ink is not darker where they meet.
    setColour(cr, kInk, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x, y + hgt / 2);
    cairo_line_to(cr, x + w, y + hgt / 2);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + hgt);
    cairo_stroke(cr);
}
}  // namespace

// The centre is set 6 below the middle of the image, which leaves room for the gun in front. With
// h = 128, cy is 70, the barrel runs from 2 to 60 and the turret from 52 to 88, hiding the breech.
void drawDefenceTower(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2, cy = h / 2 + 6;
    chamferedRect(cr, 6, 12, w - 12, h - 16, 8);
    // The outline is given as position and size, but paintConcrete receives two corners: 12 + (h -
    // 16) becomes h - 4. Change both calls together.
    paintConcrete(cr, 6, 12, w - 6, h - 4);
    chamferedRect(cr, 14, 20, w - 28, h - 32, 5);
    setColour(cr, rgb255(90, 88, 82));
    cairo_fill(cr);
    // Corner posts.
    for (double x : {12.0, w - 12})
        for (double y : {18.0, h - 10}) {
            cairo_rectangle(cr, x - 4, y - 4, 8, 8);
            paintConcrete(cr, x - 4, y - 4, x + 4, y + 4);
        }
    drawBarrel(cr, cx, 2, cy - 10, 7, true);
    roundedRect(cr, cx - 18, cy - 18, 36, 36, 6);
    paintHull(cr, team, cx - 18, cx + 18, 1.05);
    drawRoundel(cr, team, cx, cy + 2, 9);
    drawHatch(cr, cx + 11, cy - 11, 3);
}

void drawDefenceTowerMobile(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    carrier(cr, team, w, h);
    drawRoundel(cr, team, cx, 33, 5.5);
    // The tower's square base, folded on the deck.
    chamferedRect(cr, cx - 18, 42, 36, 36, 5);
    paintConcrete(cr, cx - 18, 42, cx + 18, 78);
    foldLines(cr, cx - 18, 42, 36, 36);
    // Its gun, stowed facing forward.
    drawBarrel(cr, cx, 4, 56, 5, true);
    // This block starts at y 54 and hides the end of the barrel at 56.
    roundedRect(cr, cx - 8, 54, 16, 14, 3);
    paintHull(cr, team, cx - 8, cx + 8, 1.05);
}

// Radii come from w alone, so the base stays round whatever h is, and the box given to
// paintConcrete matches it on a square image.
void drawMissileTower(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2, cy = h / 2;
    circle(cr, cx, cy, w / 2 - 5);
    paintConcrete(cr, 5, 5, w - 5, h - 5);
    circle(cr, cx, cy, w / 2 - 16);
    setColour(cr, rgb255(88, 86, 80));
    cairo_fill(cr);
    // The slab and the pit leave a ring from w / 2 - 16 to w / 2 - 5. Bags 7 thick centred at w /
    // 2 - 10 fit inside it.
    sandbags(cr, cx, cy, w / 2 - 10, 18);
    // Launcher: four missiles side by side on a turntable.
    circle(cr, cx, cy + 4, 24);
    paintHull(cr, team, cx - 24, cx + 24, 0.9);
    // Offsets of -15, -5, 5 and 15 keep the four missiles centred. They are 7.5 wide at a spacing
    // of 10, which leaves 2.5 between them.
    for (int i = 0; i < 4; ++i)
        drawMissile(cr, cx - 15 + i * 10, 12, h - 22, 7.5, rgb255(220, 220, 212), rgb255(200, 30, 24));
    roundedRect(cr, cx - 20, cy + 14, 40, 10, 3);
    paintHull(cr, team, cx - 20, cx + 20, 1.05);
    drawRoundel(cr, team, cx, cy + 19, 6.5);
}

void drawMissileTowerMobile(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    carrier(cr, team, w, h);
    drawRoundel(cr, team, cx, 33, 5.5);
    // The round base, folded, and the launcher's missiles lying across it.
    circle(cr, cx, 64, 20);
    paintConcrete(cr, cx - 20, 44, cx + 20, 84);
    circle(cr, cx, 64, 12);
    setColour(cr, rgb255(88, 86, 80));
    cairo_fill(cr);
    // Carries three missiles at -9, 0 and 9, where the deployed tower shows four. The spacing of 9
    // leaves 2 between bodies 7 wide.
    for (int i = 0; i < 3; ++i)
        drawMissile(cr, cx - 9 + i * 9, 40, h - 8, 7, rgb255(220, 220, 212), rgb255(200, 30, 24));
}

void drawAntiAirTower(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2, cy = h / 2 + 4;
    // Octagonal emplacement.
    auto octagon = [&](double r) {
        cairo_new_sub_path(cr);
        for (int i = 0; i < 8; ++i) {
            double a = kPi / 8 + i * kPi / 4;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
    };
    octagon(w / 2 - 4);
    paintConcrete(cr, 4, 4, w - 4, h - 4);
    octagon(w / 2 - 14);
    setColour(cr, rgb255(88, 86, 80));
    cairo_fill(cr);
    // Hazard markings on alternate faces.
    for (int i = 0; i < 8; i += 2) {
        // Steps of two pick the four diagonal faces, starting at the lower right, and leave the
        // flat top, bottom and sides unmarked. The radius lies midway between the slab at w / 2 -
        // 4 and the pit at w / 2 - 14.
        double a = kPi / 8 + i * kPi / 4, b = a + kPi / 4, r = w / 2 - 9;
        cairo_move_to(cr, cx + r * std::cos(a) * 0.9 + r * 0.1 * std::cos(b), cy + r * std::sin(a));
        cairo_line_to(cr, cx + r * std::cos(b), cy + r * std::sin(b));
        setColour(cr, rgb255(240, 196, 30), 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Twin cannon, turret, radar.
    drawBarrel(cr, cx - 6, 1, cy - 10, 3.5, true);
    drawBarrel(cr, cx + 6, 1, cy - 10, 3.5, true);
    drawBarrel(cr, cx - 12, 8, cy - 10, 3, true);
    drawBarrel(cr, cx + 12, 8, cy - 10, 3, true);
    // Starts at cy - 16 and so covers the ends of all four barrels at cy - 10.
    roundedRect(cr, cx - 19, cy - 16, 38, 30, 9);
    paintHull(cr, team, cx - 19, cx + 19, 1.05);
    drawRoundel(cr, team, cx, cy - 2, 8);
    radarDish(cr, cx, cy + 24, 15, 6.5);
}

void drawAntiAirTowerMobile(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    carrier(cr, team, w, h);
    drawRoundel(cr, team, cx, 33, 5.5);
    // Folded octagonal plate with the radar on it.
    cairo_new_sub_path(cr);
    // Uses the same corner angles as the deployed base, so the folded plate sits the same way
    // round, but with a fixed radius of 18 about y 62.
    for (int i = 0; i < 8; ++i) {
        double a = kPi / 8 + i * kPi / 4;
        cairo_line_to(cr, cx + 18 * std::cos(a), 62 + 18 * std::sin(a));
    }
    cairo_close_path(cr);
    paintConcrete(cr, cx - 18, 44, cx + 18, 80);
    drawBarrel(cr, cx - 4, 6, 52, 3, true);
    drawBarrel(cr, cx + 4, 6, 52, 3, true);
    // The dish spans y 58 to 70, below the barrel ends at 52, so it sits on the plate without
    // covering the guns.
    radarDish(cr, cx, 64, 12, 6);
}

}  // namespace assetgen
