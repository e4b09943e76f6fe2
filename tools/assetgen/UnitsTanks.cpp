// SPDX-License-Identifier: GPL-3.0-or-later
// Gun tanks: the standard, heavy, twin-gun, artillery, stealth, scout, triple-gun,
// repair and anti-air vehicles.
#include <cmath>

#include "UnitParts.h"
#include "Units.h"

namespace assetgen {

// Only adds a closed eight-sided outline to the current path; the caller paints it. The corner cut
// c must not exceed half the shorter side, or the edges cross. For x = 9, y = 11 and c = 5 the
// outline starts at 14, 11 and runs clockwise on screen.
void chamferedRect(cairo_t* cr, double x, double y, double w, double h, double c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + c, y);
    cairo_line_to(cr, x + w - c, y);
    cairo_line_to(cr, x + w, y + c);
    cairo_line_to(cr, x + w, y + h - c);
    cairo_line_to(cr, x + w - c, y + h);
    cairo_line_to(cr, x + c, y + h);
    cairo_line_to(cr, x, y + h - c);
    cairo_line_to(cr, x, y + c);
    cairo_close_path(cr);
}

// Sets the order that the gun tanks here share: tracks, hull, barrel, turret, markings. The hull
// starts at x 9 and overlaps the inner 6 units of each track, and the turret goes on after the
// barrel to cover its rear end.
void drawRhino(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    drawTrack(cr, 3, 8, 12, h - 12);
    // The right track is the mirror of the left: w - 15 is the left margin of 3 plus the width of
    // 12, taken from the right edge. Changing the width means changing this offset too.
    drawTrack(cr, w - 15, 8, 12, h - 12);
    chamferedRect(cr, 9, 11, w - 18, h - 17, 5);
    paintHull(cr, team, 9, w - 9);
    drawGrille(cr, cx - 9, h - 13, 18, 5);
    panelLine(cr, 11, 20, w - 11, 20, team);
    drawBarrel(cr, cx, 2, 36, 5, true);
    drawTurretDisc(cr, team, cx, 42, 13);
    drawRoundel(cr, team, cx, 44, 7);
    drawHatch(cr, cx + 7, 35, 3);
}

// Adds skirts between the tracks and the hull. They must come after the tracks they cover and
// before the hull, which overlaps their inner edge by 1 unit.
void drawHeavyArmour(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    drawTrack(cr, 4, 9, 14, h - 14);
    drawTrack(cr, w - 18, 9, 14, h - 14);
    // Side skirts: bolted armour plates over the tracks.
    for (int side = 0; side < 2; ++side) {
        double x = side == 0 ? 2 : w - 15;
        for (int i = 0; i < 4; ++i) {
            // Plates share the length h - 22 equally and are each 1.5 shorter than their share,
            // which leaves the gaps. With h = 102 the step is 20, so plates 18.5 long start at 12,
            // 32, 52 and 72.
            double y = 12 + i * (h - 22) / 4.0;
            roundedRect(cr, x, y, 13, (h - 22) / 4.0 - 1.5, 1.5);
            paintHull(cr, team, x, x + 13, 0.82);
            drawRivet(cr, x + 3, y + 3);
            drawRivet(cr, x + 10, y + 3);
        }
    }
    chamferedRect(cr, 14, 9, w - 28, h - 15, 7);
    paintHull(cr, team, 14, w - 14);
    // Thick glacis plate at the front.
    cairo_move_to(cr, 19, 11);
    cairo_line_to(cr, w - 19, 11);
    cairo_line_to(cr, w - 16, 24);
    cairo_line_to(cr, 16, 24);
    cairo_close_path(cr);
    // The plate widens towards the rear, so the painted span uses the wider lower edge, 16 to w -
    // 16, and not the upper one.
    paintHull(cr, team, 16, w - 16, 1.12);
    drawGrille(cr, cx - 12, h - 14, 24, 6);
    drawBarrel(cr, cx, 3, 34, 8, true);
    // Boxy, angular turret.
    cairo_move_to(cr, cx - 10, 30);
    cairo_line_to(cr, cx + 10, 30);
    cairo_line_to(cr, cx + 19, 40);
    cairo_line_to(cr, cx + 17, 64);
    cairo_line_to(cr, cx - 17, 64);
    cairo_line_to(cr, cx - 19, 40);
    cairo_close_path(cr);
    // The span is the widest part of the turret, at y 40. Moving those two corners means moving
    // these limits as well.
    paintHull(cr, team, cx - 19, cx + 19, 1.05);
    drawRoundel(cr, team, cx, 50, 8);
    drawRivet(cr, cx - 14, 60);
    drawRivet(cr, cx + 14, 60);
    drawHatch(cr, cx + 10, 38, 3.2);
}

// The inner tracks lie 1 unit inside the outer ones, and the hull then hides 6 of their 10 units.
// The fenders are painted last of the three, so they lie across both track ends and hull.
void drawMammoth(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    // Two tracks on each side.
    drawTrack(cr, 2, 10, 10, h - 14);
    drawTrack(cr, 13, 10, 10, h - 14);
    drawTrack(cr, w - 23, 10, 10, h - 14);
    drawTrack(cr, w - 12, 10, 10, h - 14);
    chamferedRect(cr, 17, 12, w - 34, h - 18, 6);
    paintHull(cr, team, 17, w - 17);
    // Fenders over the inner tracks.
    for (double x : {10.0, w - 22}) {
        // Both x values in the list above have to be doubles, since a braced list in a range-for
        // needs a single element type; a plain 10 beside w - 22 would not compile.
        cairo_rectangle(cr, x, 8, 12, 8);
        paintHull(cr, team, x, x + 12, 0.85);
        cairo_rectangle(cr, x, h - 10, 12, 7);
        paintHull(cr, team, x, x + 12, 0.85);
    }
    drawGrille(cr, cx - 13, h - 14, 26, 6);
    drawGrille(cr, cx - 13, h - 22, 26, 5);
    drawBarrel(cr, cx - 7, 2, 40, 5.5, true);
    drawBarrel(cr, cx + 7, 2, 40, 5.5, true);
    // The turret begins at y 34 and both barrels run to 40, so their rear ends disappear under it.
    roundedRect(cr, cx - 21, 34, 42, 42, 11);
    paintHull(cr, team, cx - 21, cx + 21, 1.05);
    panelLine(cr, cx - 18, 46, cx + 18, 46, team);
    drawRoundel(cr, team, cx, 60, 9);
    drawHatch(cr, cx - 12, 40, 3.5);
    drawHatch(cr, cx + 12, 40, 3.5);
}

// The tracks and hull start near y 46, which leaves the upper part of the image to the barrel. The
// turret has fixed coordinates, while the rear of the hull, the spades and the roundel follow h.
void drawLongShot(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    drawTrack(cr, 4, 46, 11, h - 52);
    drawTrack(cr, w - 15, 46, 11, h - 52);
    chamferedRect(cr, 10, 48, w - 20, h - 56, 5);
    paintHull(cr, team, 10, w - 10);
    // Recoil spades folded at the rear.
    for (double x : {cx - 12, cx + 4}) {
        cairo_rectangle(cr, x, h - 9, 8, 6);
        setColour(cr, kGunmetal);
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The very long barrel with a bore evacuator halfway.
    drawBarrel(cr, cx, 2, 82, 4.5, true);
    // The sleeve is 7 wide against 4.5 for the barrel and is painted after it, so it appears to
    // wrap around it.
    roundedRect(cr, cx - 3.5, 40, 7, 10, 3);
    horizontalGradient(cr, cx - 3.5, cx + 3.5, rgb255(150, 152, 146), rgb255(38, 40, 38));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Wedge turret.
    cairo_move_to(cr, cx - 6, 72);
    cairo_line_to(cr, cx + 6, 72);
    cairo_line_to(cr, cx + 14, 84);
    cairo_line_to(cr, cx + 13, 96);
    cairo_line_to(cr, cx - 13, 96);
    cairo_line_to(cr, cx - 14, 84);
    cairo_close_path(cr);
    paintHull(cr, team, cx - 14, cx + 14, 1.05);
    drawRoundel(cr, team, cx, h - 20, 7);
    drawHatch(cr, cx + 7, 88, 2.6);
}

// Paints the hull and turret from a muted copy of the team colours. The caller's team stays
// unchanged and is still used for the roundel, so the side remains easy to tell.
void drawGhost(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    Team stealth = team;
    stealth.paint = mix(team.paint, rgb255(60, 62, 66), 0.45);
    stealth.light = mix(team.light, rgb255(120, 124, 130), 0.45);
    stealth.dark = mix(team.dark, rgb255(20, 20, 24), 0.4);
    // Angular faceted hull that hides the tracks.
    const double pts[][2] = {{cx, 4}, {w - 7, 22}, {w - 3, h - 18}, {w - 13, h - 3},
                             {13, h - 3}, {3, h - 18}, {7, 22}};
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    // The loop visits the first point again after the move_to. That repeated point adds no area to
    // the filled hull.
    for (auto& p : pts) cairo_line_to(cr, p[0], p[1]);
    cairo_close_path(cr);
    paintHull(cr, stealth, 3, w - 3);
    // Facets: the left half lit, the right half shaded, meeting on a ridge.
    cairo_move_to(cr, cx, 4);
    cairo_line_to(cr, 7, 22);
    cairo_line_to(cr, 3, h - 18);
    cairo_line_to(cr, cx - 8, h - 22);
    cairo_line_to(cr, cx - 8, 30);
    cairo_close_path(cr);
    // The facets are thin tints, white at 14 percent and black at 22, so the hull shading shows
    // through. They touch only at the nose; behind it a strip 16 wide between cx - 8 and cx + 8
    // keeps the plain hull colour.
    setColour(cr, {1, 1, 1}, 0.14);
    cairo_fill(cr);
    cairo_move_to(cr, cx, 4);
    cairo_line_to(cr, w - 7, 22);
    cairo_line_to(cr, w - 3, h - 18);
    cairo_line_to(cr, cx + 8, h - 22);
    cairo_line_to(cr, cx + 8, 30);
    cairo_close_path(cr);
    setColour(cr, {0, 0, 0}, 0.22);
    cairo_fill(cr);
    // Digital camouflage blocks.
    Rgb camo = shade(stealth.dark, 0.8);
    const double blocks[][4] = {{10, 40, 6, 4}, {14, 44, 4, 6}, {w - 18, 30, 6, 4}, {w - 14, 58, 5, 5},
                                {12, 66, 5, 4}, {cx + 10, 70, 6, 4}, {cx - 16, 26, 4, 4}};
    for (auto& b : blocks) {
        cairo_rectangle(cr, b[0], b[1], b[2], b[3]);
        setColour(cr, camo, 0.7);
        cairo_fill(cr);
    }
    drawBarrel(cr, cx, 1, 36, 4, false);
    // Low, flat hexagonal turret.
    cairo_move_to(cr, cx - 7, 30);
    cairo_line_to(cr, cx + 7, 30);
    cairo_line_to(cr, cx + 13, 42);
    cairo_line_to(cr, cx + 9, 54);
    cairo_line_to(cr, cx - 9, 54);
    cairo_line_to(cr, cx - 13, 42);
    cairo_close_path(cr);
    paintHull(cr, stealth, cx - 13, cx + 13, 1.1);
    drawRoundel(cr, team, cx, h - 16, 6.5);
    // Sensor slit.
    setColour(cr, rgb255(140, 220, 255), 0.8);
    // Has to follow the turret, which covers y 30 to 54 and would hide a slit drawn earlier.
    cairo_rectangle(cr, cx - 5, 33, 10, 1.6);
    cairo_fill(cr);
}

// The middle wheel row, h / 2 + 1, is the exact midpoint of 17 and h - 15. For h = 90 the rows are
// 17, 46 and 75, so a change to either end row needs a new middle.
void drawPuma(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    for (double y : {17.0, h / 2 + 1, h - 15}) {
        drawWheel(cr, 6.5, y, 8, 13);
        drawWheel(cr, w - 6.5, y, 8, 13);
    }
    // Boat-shaped hull with a pointed nose.
    cairo_move_to(cr, cx, 3);
    cairo_line_to(cr, w - 10, 14);
    cairo_line_to(cr, w - 9, h - 6);
    cairo_line_to(cr, 9, h - 6);
    cairo_line_to(cr, 10, 14);
    cairo_close_path(cr);
    paintHull(cr, team, 9, w - 9);
    panelLine(cr, cx - 8, 16, cx + 8, 16, team);
    drawGrille(cr, cx - 7, h - 12, 14, 4);
    drawBarrel(cr, cx, 1, 32, 3, false);
    drawTurretDisc(cr, team, cx, 36, 9);
    drawRoundel(cr, team, cx, h - 21, 6);
    // Windscreen slit.
    setColour(cr, kGlass);
    cairo_rectangle(cr, cx - 5, 18, 10, 3);
    cairo_fill(cr);
}

// The two outer barrels are drawn first, then the longer middle one over them, then the turret
// disc, which hides where the three meet.
void drawScorpion(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    drawTrack(cr, 3, 12, 13, h - 16);
    drawTrack(cr, w - 16, 12, 13, h - 16);
    roundedRect(cr, 11, 14, w - 22, h - 20, 10);
    paintHull(cr, team, 11, w - 11);
    // Segmented rear plates, like a scorpion's body.
    for (int i = 0; i < 3; ++i) {
        double y = h - 26 + i * 6;
        cairo_move_to(cr, 14, y);
        // Both control points lie 4 below the ends, which makes the curve sag 3 at its middle. The
        // rows are 6 apart, so neighbouring curves stay separate.
        cairo_curve_to(cr, 22, y + 4, w - 22, y + 4, w - 14, y);
        setColour(cr, team.dark);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // Three barrels fanned out from the turret.
    double ty = 48;
    // The outer barrels are turned 0.22 radians, about 13 degrees, to either side. Keep the two
    // angles and x offsets opposite to hold the fan symmetrical.
    drawBarrelAt(cr, cx - 5, ty - 6, -0.22, 36, 4, true);
    drawBarrelAt(cr, cx + 5, ty - 6, 0.22, 36, 4, true);
    drawBarrelAt(cr, cx, ty - 8, 0, 44, 4.5, true);
    drawTurretDisc(cr, team, cx, ty, 15);
    drawRoundel(cr, team, cx, ty + 3, 7.5);
    drawHatch(cr, cx - 9, ty + 8, 3);
}

// Carries a crane and a cross in place of a gun and turret. The boom ends at y 40 and the disc
// starts at 39, so the disc covers its foot.
void drawRepairTank(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    drawTrack(cr, 3, 12, 12, h - 16);
    drawTrack(cr, w - 15, 12, 12, h - 16);
    chamferedRect(cr, 9, 14, w - 18, h - 19, 4);
    paintHull(cr, team, 9, w - 9);
    // Tool lockers along the sides.
    for (double x : {12.0, w - 20}) {
        cairo_rectangle(cr, x, 22, 8, 18);
        setColour(cr, rgb255(80, 82, 76));
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Crane boom with a hook at the front.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The boom is stroked twice, 6 wide in ink and then 4 wide in yellow, which leaves an ink edge
    // of 1 on each side. Stroking empties the path, so the same line is added again for the second
    // pass.
    setColour(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, cx, 40);
    cairo_line_to(cr, cx, 6);
    cairo_stroke(cr);
    setColour(cr, rgb255(236, 176, 36));
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, cx, 40);
    cairo_line_to(cr, cx, 6);
    cairo_stroke(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    // Six slanted ticks start at y 10, 15 and so on to 35. The last ends at 39, just short of the
    // boom's end at 40.
    for (double y = 10; y < 38; y += 5) {
        cairo_move_to(cr, cx - 2, y);
        cairo_line_to(cr, cx + 2, y + 4);
    }
    cairo_stroke(cr);
    circle(cr, cx, 5, 3);
    setColour(cr, kGunmetal);
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_stroke(cr);
    // The repair cross on a white disc.
    circle(cr, cx, 52, 13);
    setColour(cr, rgb255(248, 246, 240));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    setColour(cr, rgb255(214, 28, 28));
    // Both bars are centred on cx, 52 and filled together. They run in the same direction, so
    // cairo's default winding rule fills the square where they overlap; an even-odd rule would
    // leave a hole there.
    cairo_rectangle(cr, cx - 3.5, 43, 7, 18);
    cairo_rectangle(cr, cx - 9, 48.5, 18, 7);
    cairo_fill(cr);
    drawRoundel(cr, team, cx, h - 11, 5.5);
}

// The gun pair goes under the turret, which starts at y 40 while the barrels run to 48. The dish
// comes last and is placed from h, behind the fixed turret.
void drawAntiAirTank(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    drawTrack(cr, 3, 14, 12, h - 18);
    drawTrack(cr, w - 15, 14, 12, h - 18);
    chamferedRect(cr, 9, 16, w - 18, h - 21, 5);
    paintHull(cr, team, 9, w - 9);
    drawGrille(cr, cx - 9, h - 12, 18, 5);
    // Twin long, thin cannon.
    drawBarrel(cr, cx - 5, 2, 48, 3, true);
    drawBarrel(cr, cx + 5, 2, 48, 3, true);
    roundedRect(cr, cx - 15, 40, 30, 26, 8);
    paintHull(cr, team, cx - 15, cx + 15, 1.05);
    drawRoundel(cr, team, cx, 51, 7);
    // Radar dish behind the turret.
    cairo_save(cr);
    cairo_translate(cr, cx, h - 18);
    // The squash applies only while the circle is added to the path, giving an ellipse of 13 by
    // about 5.5. Restoring before the stroke keeps the outline equally thick all round.
    cairo_scale(cr, 1, 0.42);
    circle(cr, 0, 0, 13);
    cairo_restore(cr);
    horizontalGradient(cr, cx - 13, cx + 13, rgb255(210, 212, 204), rgb255(90, 92, 88));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 0.8);
    for (int i = -2; i <= 2; ++i) {
        // Ribs sit at 0, 4.5 and 9 on either side of the centre and reach 4 up and down. The
        // ellipse is about 3.9 high at the outermost pair, so those end on its outline.
        cairo_move_to(cr, cx + i * 4.5, h - 22);
        cairo_line_to(cr, cx + i * 4.5, h - 14);
    }
    cairo_stroke(cr);
}

}  // namespace assetgen
