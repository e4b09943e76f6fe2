// SPDX-License-Identifier: GPL-3.0-or-later
// Rocket artillery and the kamikaze: launch rails, racks, one big warhead, a bomb on wheels.
#include <cmath>

#include "UnitParts.h"
#include "Units.h"

namespace assetgen {

namespace {
// Here x, y, w and h describe the cab itself, not the whole image. The windscreen sits near the
// top edge because vehicles face up.
void drawCab(cairo_t* cr, const Team& team, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, 4);
    paintHull(cr, team, x, x + w, 1.05);
    setColour(cr, kGlass);
    roundedRect(cr, x + 3, y + 2.5, w - 6, 4, 1.5);
    cairo_fill(cr);
    setColour(cr, {1, 1, 1}, 0.35);
    // The glint covers the left 40 percent of the glass inset: a cab 50 wide gets a streak of 0.4
    // * 42 = 16.8.
    cairo_rectangle(cr, x + 4, y + 3, (w - 8) * 0.4, 1.2);
    cairo_fill(cr);
}

// Fills the box with yellow through a clip, lays slanted black bands over it, then outlines it.
// The clip lets the bands overshoot the box freely, and save and restore keep it from cutting off
// whatever the caller draws next.
void hazardStripes(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    setColour(cr, rgb255(240, 196, 30));
    cairo_paint(cr);
    setColour(cr, rgb255(24, 24, 22));
    // Each band is 3 wide and they repeat every 6, so black and yellow come out equal. A band
    // leans right by h from bottom to top, so starting at x - h puts the top of the first one
    // exactly at x and leaves no bare corner.
    for (double sx = x - h; sx < x + w + h; sx += 6) {
        cairo_move_to(cr, sx, y + h);
        cairo_line_to(cr, sx + h, y);
        cairo_line_to(cr, sx + h + 3, y);
        cairo_line_to(cr, sx + 3, y + h);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    // The clip took the first rectangle, so it is added again. Stroking after the restore lets the
    // outline keep its full width instead of losing its outer half.
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}
}  // namespace

// Paints from the ground up: wheels, chassis, cab, rails, then the rocket over the rails. The
// first four wheel rows have fixed y values and the last follows h.
void drawV2Launcher(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    for (double y : {16.0, 44.0, 62.0, 80.0, h - 10}) {
        drawWheel(cr, 6.5, y, 8, 12);
        drawWheel(cr, w - 6.5, y, 8, 12);
    }
    roundedRect(cr, 9, 30, w - 18, h - 34, 3);
    paintHull(cr, team, 9, w - 9, 0.9);
    drawCab(cr, team, 10, 5, w - 20, 22);
    drawRoundel(cr, team, cx, 19, 5.5);
    // Erector rails.
    setColour(cr, kGunmetal);
    // The rails span cx - 10 to cx - 7 and the mirror of that, while the rocket reaches 7.5 from
    // the centre, so it overlaps each rail by half a unit and no gap shows.
    cairo_rectangle(cr, cx - 10, 34, 3, h - 40);
    cairo_rectangle(cr, cx + 7, 34, 3, h - 40);
    cairo_fill(cr);
    // The V2 rocket in its black and white quadrant pattern.
    double r = 7.5, yNose = 30, yTail = h - 8;
    drawMissile(cr, cx, yNose, yTail, 2 * r, rgb255(236, 234, 226), rgb255(236, 234, 226));
    cairo_save(cr);
    // This outline follows the rocket's body and rounded nose, so the dark blocks clipped to it
    // cannot spill onto the rails.
    cairo_move_to(cr, cx - r, yTail);
    cairo_line_to(cr, cx - r, yNose + 14);
    cairo_curve_to(cr, cx - r, yNose + 5, cx - 2, yNose, cx, yNose);
    cairo_curve_to(cr, cx + 2, yNose, cx + r, yNose + 5, cx + r, yNose + 14);
    cairo_line_to(cr, cx + r, yTail);
    cairo_close_path(cr);
    cairo_clip(cr);
    setColour(cr, rgb255(26, 26, 24), 0.9);
    for (int i = 0; i < 4; ++i) {
        // Four equal bands start 10 below the nose and end 10 above the tail, with even ones on
        // the left half and odd ones on the right. For h = 120 the tail is at 112, each band is 62
        // / 4 = 15.5 high, and they start at 40, 55.5, 71 and 86.5.
        double y0 = yNose + 10 + i * (yTail - yNose - 20) / 4.0, y1 = y0 + (yTail - yNose - 20) / 4.0;
        cairo_rectangle(cr, i % 2 == 0 ? cx - r : cx, y0, r, y1 - y0);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// The hull is painted after the tracks and covers their inner 5 units. The launcher box has a
// fixed size and place, while the grille and roundel follow h.
void drawBehemoth(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    drawTrack(cr, 3, 8, 14, h - 12);
    drawTrack(cr, w - 17, 8, 14, h - 12);
    chamferedRect(cr, 12, 10, w - 24, h - 15, 6);
    paintHull(cr, team, 12, w - 12);
    drawGrille(cr, cx - 12, h - 13, 24, 6);
    // Launcher box: two columns of three tubes, warheads showing.
    double bx = cx - 22, by = 14, bw = 44, bh = 66;
    roundedRect(cr, bx, by, bw, bh, 4);
    paintHull(cr, team, bx, bx + bw, 0.78);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) {
            // Tube centres fall at 11 and 33 across the 44 wide box, and at y 25, 46 and 67. With
            // a radius of 8.5, that leaves 5 between columns and 4 between rows.
            double tx = bx + 11 + c * 22, ty = by + 11 + r * 21;
            circle(cr, tx, ty, 8.5);
            setColour(cr, rgb255(22, 22, 20));
            cairo_fill(cr);
            circle(cr, tx, ty, 6);
            cairo_pattern_t* p = cairo_pattern_create_radial(tx - 2, ty - 2, 0.5, tx, ty, 6);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.75, 0.6);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.1, 0.08);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    drawRoundel(cr, team, cx, h - 21, 7);
}

// The cradle goes down before the missile, so only 4 units of each bar show on either side of the
// 24 wide body. The missile starts at y 3, ahead of the hull front at 16.
void drawDeathHead(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    drawTrack(cr, 3, 14, 14, h - 18);
    drawTrack(cr, w - 17, 14, 14, h - 18);
    chamferedRect(cr, 12, 16, w - 24, h - 21, 6);
    paintHull(cr, team, 12, w - 12);
    // Cradle.
    setColour(cr, kGunmetal);
    cairo_rectangle(cr, cx - 16, 40, 32, 5);
    cairo_rectangle(cr, cx - 16, 70, 32, 5);
    cairo_fill(cr);
    // One huge missile, dark, with a hazard band and a skull on the warhead.
    double yNose = 3, yTail = h - 18, r = 12;
    drawMissile(cr, cx, yNose, yTail, 2 * r, rgb255(58, 60, 54), rgb255(58, 60, 54));
    hazardStripes(cr, cx - r + 0.5, 38, 2 * r - 1, 6);
    // Skull: cranium, eye sockets, teeth.
    double sy = 25;
    circle(cr, cx, sy, 7);
    setColour(cr, rgb255(244, 240, 228));
    cairo_fill(cr);
    // The jaw starts at y 29, inside the cranium that ends at 32, so the two merge into one shape
    // of the same colour.
    cairo_rectangle(cr, cx - 4, sy + 4, 8, 5);
    cairo_fill(cr);
    setColour(cr, rgb255(20, 20, 18));
    circle(cr, cx - 2.8, sy, 2.1);
    circle(cr, cx + 2.8, sy, 2.1);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.8);
    // Draws three teeth at cx - 2, cx and cx + 2. The extra 0.1 in the limit keeps rounding from
    // dropping the last one.
    for (double tx = cx - 2; tx <= cx + 2.1; tx += 2) {
        cairo_move_to(cr, tx, sy + 5.5);
        cairo_line_to(cr, tx, sy + 9);
    }
    cairo_stroke(cr);
    drawRoundel(cr, team, cx, h - 10, 6);
}

void drawKamikaze(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2;
    for (double y : {14.0, h - 12}) {
        drawWheel(cr, 7, y, 9, 13);
        drawWheel(cr, w - 7, y, 9, 13);
    }
    // Light tube frame.
    roundedRect(cr, 11, 8, w - 22, h - 12, 5);
    paintHull(cr, team, 11, w - 11);
    hazardStripes(cr, 12, 4, w - 24, 5);
    // The bomb: a black sphere with a lit fuse.
    double by = 34, br = 15;
    circle(cr, cx, by, br);
    // The small inner circle sits up and to the left of the centre, which places the highlight
    // there and makes the disc read as a sphere.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 5, by - 5, 1, cx, by, br);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.16, 0.16, 0.16);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.03, 0.03);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The cap overlaps the top of the bomb by 1 unit, and the fuse starts inside the cap, so the
    // three parts join without gaps.
    cairo_rectangle(cr, cx - 3, by - br - 3, 6, 4);
    setColour(cr, kGunmetal);
    cairo_fill(cr);
    // Fuse and spark.
    cairo_move_to(cr, cx, by - br - 2);
    cairo_curve_to(cr, cx + 4, by - br - 6, cx + 8, by - br - 2, cx + 10, by - br - 6);
    setColour(cr, rgb255(150, 120, 80));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    double sx = cx + 11, sy = by - br - 7;
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4, rr = (i % 2 == 0) ? 5 : 2.5;
        // Radii alternate between 5 and 2.5 every 45 degrees, giving a star with four points. The
        // stroke above emptied the path, so the first line_to acts as a move_to; a leftover path
        // would be joined to the star.
        cairo_line_to(cr, sx + rr * std::cos(a), sy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    setColour(cr, rgb255(255, 210, 60));
    cairo_fill(cr);
    circle(cr, sx, sy, 1.5);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    // Skull-and-danger dot on the bomb.
    circle(cr, cx - 6, by - 6, 2.2);
    setColour(cr, {1, 1, 1}, 0.5);
    cairo_fill(cr);
    drawRoundel(cr, team, cx, h - 11, 5.5);
}

}  // namespace assetgen
