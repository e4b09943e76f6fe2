// SPDX-License-Identifier: GPL-3.0-or-later
// The two animated units: the air gunner (rotor turning) and the ore truck (drum turning).
#include <cmath>

#include "UnitParts.h"
#include "Units.h"

namespace assetgen {

void drawAirGunner(cairo_t* cr, const Team& team, double w, double h, int frame) {
    double s = w / 150.0;  // drawn for 150 x 170 and scaled for the buy-list picture
    cairo_save(cr);
    cairo_scale(cr, s, h / 170.0);
    double cx = 75, hubY = 66;
    // Tail boom, stabiliser and tail rotor.
    cairo_move_to(cr, cx - 7, 100);
    cairo_line_to(cr, cx - 4, 150);
    cairo_line_to(cr, cx + 4, 150);
    cairo_line_to(cr, cx + 7, 100);
    cairo_close_path(cr);
    // The boom starts at y 100 and the fuselage, painted later, reaches down to y 108, so the join
    // stays hidden.
    paintHull(cr, team, cx - 6, cx + 6);
    roundedRect(cr, cx - 18, 134, 36, 7, 3);
    paintHull(cr, team, cx - 18, cx + 18, 0.9);
    roundedRect(cr, cx - 2, 146, 4, 18, 2);
    setColour(cr, team.dark);
    cairo_fill(cr);
    cairo_save(cr);
    // Moving the origin to the hub before rotating makes the blade turn about its own middle,
    // which is why the rectangle is centred on 0, 0. Going from 0.3 to 1.6 radians is a turn of
    // about 74 degrees.
    cairo_translate(cr, cx + 7, 157);
    cairo_rotate(cr, frame == 0 ? 0.3 : 1.6);
    cairo_rectangle(cr, -1.2, -9, 2.4, 18);
    setColour(cr, rgb255(40, 40, 38), 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    // Stub wings with gun pods.
    roundedRect(cr, cx - 40, 68, 80, 9, 3);
    paintHull(cr, team, cx - 40, cx + 40, 0.85);
    for (double x : {cx - 36, cx + 36}) {
        roundedRect(cr, x - 3.5, 56, 7, 26, 3);
        setColour(cr, kGunmetal);
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        drawBarrel(cr, x, 48, 58, 2.2, false);
    }
    // Fuselage: a teardrop with the cockpit at the nose.
    cairo_move_to(cr, cx, 18);
    // Four curves run down the right side and back up the left, with control points mirrored about
    // cx. A change on one side needs the same change on the other.
    cairo_curve_to(cr, cx + 18, 18, cx + 24, 44, cx + 23, 66);
    cairo_curve_to(cr, cx + 22, 92, cx + 12, 106, cx, 108);
    cairo_curve_to(cr, cx - 12, 106, cx - 22, 92, cx - 23, 66);
    cairo_curve_to(cr, cx - 24, 44, cx - 18, 18, cx, 18);
    cairo_close_path(cr);
    paintHull(cr, team, cx - 23, cx + 23);
    cairo_move_to(cr, cx, 21);
    cairo_curve_to(cr, cx + 13, 21, cx + 17, 34, cx + 16, 46);
    cairo_line_to(cr, cx - 16, 46);
    cairo_curve_to(cr, cx - 17, 34, cx - 13, 21, cx, 21);
    cairo_close_path(cr);
    cairo_pattern_t* glass = cairo_pattern_create_linear(cx - 12, 25, cx + 12, 46);
    cairo_pattern_add_color_stop_rgb(glass, 0, 0.55, 0.75, 0.9);
    cairo_pattern_add_color_stop_rgb(glass, 1, 0.08, 0.14, 0.22);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    // The context keeps its own reference to its source pattern, so this only gives up the local
    // one. Without it the pattern would leak on each call.
    cairo_pattern_destroy(glass);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    drawBarrel(cr, cx, 8, 22, 3, false);  // chin gun
    drawRoundel(cr, team, cx, 90, 10);
    drawGrille(cr, cx - 9, 76, 18, 5);
    // Main rotor: a faint disc and four blades, a half step turned in the second frame.
    circle(cr, cx, hubY, 68);
    setColour(cr, rgb255(30, 30, 30), 0.10);
    cairo_fill(cr);
    // The blades stand 90 degrees apart, so an extra 45 puts the second pose midway between the
    // blades of the first. A full 90 would look the same as no turn at all.
    double base = frame == 0 ? 0.18 : 0.18 + kPi / 4;
    for (int b = 0; b < 4; ++b) {
        double a = base + b * kPi / 2;
        cairo_save(cr);
        cairo_translate(cr, cx, hubY);
        cairo_rotate(cr, a);
        // Motion blur wedge behind each blade.
        cairo_move_to(cr, 0, 0);
        // Starting from 0, 0 turns the arc into a pie slice. Angles grow clockwise on screen
        // because y points down, so the slice of 0.32 radians, about 18 degrees, lies on the
        // counter-clockwise side of the blade at -pi/2 and the rotor reads as turning clockwise.
        cairo_arc(cr, 0, 0, 68, -kPi / 2 - 0.32, -kPi / 2);
        cairo_close_path(cr);
        setColour(cr, rgb255(40, 40, 38), 0.13);
        cairo_fill(cr);
        roundedRect(cr, -3.5, -68, 7, 66, 3);
        setColour(cr, rgb255(44, 44, 42), 0.92);
        cairo_fill(cr);
        cairo_rectangle(cr, -3.5, -68, 7, 6);
        setColour(cr, rgb255(236, 196, 40));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    circle(cr, cx, hubY, 6);
    setColour(cr, kGunmetal);
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Works in image units without scaling: the right and rear edges follow w and h, while details
// such as the wheel rows keep fixed y values. The animation has three steps, frames 0 to 2, which
// move the drum teeth and pick the crystals that glint.
void drawOreTruck(cairo_t* cr, const Team& team, double w, double h, int frame) {
    double cx = w / 2, phase = frame / 3.0;
    // Six big wheels.
    for (double y : {34.0, 84.0, 106.0}) {
        drawWheel(cr, 7, y, 10, 18);
        drawWheel(cr, w - 7, y, 10, 18);
    }
    // Chassis and cab.
    roundedRect(cr, 11, 14, w - 22, h - 18, 4);
    paintHull(cr, team, 11, w - 11, 0.85);
    roundedRect(cr, 12, 16, w - 24, 26, 5);
    paintHull(cr, team, 12, w - 12, 1.08);
    setColour(cr, kGlass);
    roundedRect(cr, 15, 18, w - 30, 5, 2);
    cairo_fill(cr);
    drawRoundel(cr, team, cx, 33, 6.5);
    // Harvester drum across the front, its teeth turning.
    roundedRect(cr, 6, 3, w - 12, 11, 4);
    horizontalGradient(cr, 6, w - 6, rgb255(170, 170, 160), rgb255(70, 70, 66));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
    cairo_save(cr);
    // The stroke above used up the path, so the drum outline is built again as the clip. It trims
    // the slanted teeth that start or end beyond the drum.
    roundedRect(cr, 6, 3, w - 12, 11, 4);
    cairo_clip(cr);
    setColour(cr, rgb255(36, 36, 34));
    cairo_set_line_width(cr, 2);
    // Teeth are 7 apart and each frame shifts them by a third of that, about 2.33. A fourth step
    // would land on the first picture again, so the three frames loop without a jump.
    for (double x = 4 + phase * 7; x < w; x += 7) {
        cairo_move_to(cr, x, 3);
        cairo_line_to(cr, x + 4, 14);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Hazard arms holding the drum.
    setColour(cr, rgb255(236, 190, 30));
    cairo_rectangle(cr, 12, 12, 5, 6);
    cairo_rectangle(cr, w - 17, 12, 5, 6);
    cairo_fill(cr);
    // Ore hopper with a heap of blue crystals that glint in turn.
    double hx = 13, hy = 46, hw = w - 26, hh = h - 54;
    roundedRect(cr, hx, hy, hw, hh, 3);
    paintHull(cr, team, hx, hx + hw, 0.95);
    roundedRect(cr, hx + 4, hy + 4, hw - 8, hh - 8, 2);
    setColour(cr, rgb255(34, 36, 40));
    cairo_fill(cr);
    const double crystals[][3] = {{0.25, 0.15, 5}, {0.7, 0.2, 4.5}, {0.45, 0.35, 6}, {0.2, 0.5, 4.5},
                                  {0.75, 0.5, 5.5}, {0.5, 0.62, 5}, {0.3, 0.8, 5}, {0.72, 0.82, 4.5}};
    for (int i = 0; i < 8; ++i) {
        // The table holds fractions of the hopper inset by 6 on each side. With w = 64, hw is 38
        // and the first crystal lands at x = 19 + 0.25 * 26 = 25.5.
        double px = hx + 6 + crystals[i][0] * (hw - 12), py = hy + 6 + crystals[i][1] * (hh - 12);
        double r = crystals[i][2];
        // Frame 0 lights crystals 0, 3 and 6, frame 1 lights 1, 4 and 7, and frame 2 lights 2 and
        // 5. A frame above 2 would light none.
        bool glint = (i % 3) == frame;
        cairo_move_to(cr, px, py - r * 1.3);
        cairo_line_to(cr, px + r, py);
        cairo_line_to(cr, px, py + r * 1.3);
        cairo_line_to(cr, px - r, py);
        cairo_close_path(cr);
        horizontalGradient(cr, px - r, px + r, glint ? rgb255(200, 240, 255) : rgb255(110, 190, 250),
                           rgb255(24, 70, 170));
        cairo_fill_preserve(cr);
        setColour(cr, rgb255(10, 30, 70));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Rear hazard bar.
    setColour(cr, rgb255(236, 190, 30));
    cairo_rectangle(cr, 14, h - 6, w - 28, 3);
    cairo_fill(cr);
}

}  // namespace assetgen
