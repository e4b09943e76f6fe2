// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitParts.h"

#include <cmath>

namespace assetgen {

// Draws the parts that vehicles are put together from, mostly by filling a path with a gradient or
// flat colour and stroking a dark outline over it. Light comes from the gradients, bright at the
// left or top left. paintHull and paintConcrete build no path: they fill and outline the one the
// caller has made, and use it up. Some functions restore the context, while others, such as
// paintHull, drawHatch and panelLine, leave their colour and line width set. Several add to the
// current path without clearing it, so callers must not leave an unfinished one behind.
void drawTrack(cairo_t* cr, double x, double y, double w, double h, double phase) {
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, std::min(w * 0.45, 4.0));
    horizontalGradient(cr, x, x + w, rgb255(70, 70, 66), rgb255(34, 34, 32));
    cairo_fill_preserve(cr);
    // The clip holds the bars and the middle strip inside the rounded shape; the loop below runs
    // past both ends on purpose.
    cairo_clip_preserve(cr);
    // Tread bars.
    double pitch = 4.2;
    setColour(cr, rgb255(96, 96, 90));
    cairo_set_line_width(cr, 1.3);
    // Starts one link above the top so that shifting leaves no gap: phase 0.25 puts the first bar
    // at y - 3.15. Phase 1 gives the same picture as phase 0, so the tread can roll on without a
    // jump.
    for (double ty = y - pitch + std::fmod(phase, 1.0) * pitch; ty < y + h + pitch; ty += pitch) {
        cairo_move_to(cr, x + 1, ty);
        cairo_line_to(cr, x + w - 1, ty);
    }
    cairo_stroke(cr);
    // Guide horns down the middle.
    setColour(cr, rgb255(28, 28, 26), 0.8);
    cairo_rectangle(cr, x + w * 0.42, y, w * 0.16, h);
    cairo_fill(cr);
    // The outline is centred on the track's edge, so the clip would cut off its outer half. This
    // lifts a clip set by the caller too, until cairo_restore brings it back.
    cairo_reset_clip(cr);
    roundedRect(cr, x, y, w, h, std::min(w * 0.45, 4.0));
    setColour(cr, kInk);
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawWheel(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_save(cr);
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, w * 0.4);
    horizontalGradient(cr, cx - w / 2, cx + w / 2, rgb255(62, 62, 58), rgb255(26, 26, 24));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
    setColour(cr, rgb255(90, 90, 84));
    cairo_set_line_width(cr, 1);
    // Three ribs, at 0.28 h above the centre, on it and 0.28 h below.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx - w / 2 + 1, cy + i * h * 0.28);
        cairo_line_to(cr, cx + w / 2 - 1, cy + i * h * 0.28);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paintHull(cairo_t* cr, const Team& team, double x0, double x1, double tone) {
    // The gradient runs along x alone, so the hull's height does not matter. Parts of the path
    // outside x0..x1 take the nearest end colour, which is cairo's default for linear gradients.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    Rgb l = scale(team.light, tone), m = scale(team.paint, tone), d = scale(team.dark, tone);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, m.r, m.g, m.b);
    // The right end goes only 70 percent of the way to the dark colour, so the shaded side still
    // shows the team's paint.
    cairo_pattern_add_color_stop_rgb(p, 1, mix(m, d, 0.7).r, mix(m, d, 0.7).g, mix(m, d, 0.7).b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, kInk);
    cairo_set_line_width(cr, kOutline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The muzzle has the smaller y: yTip = 10 and yBase = 50 give a tube 40 long, pointing up from
// (cx, 50).
void drawBarrel(cairo_t* cr, double cx, double yTip, double yBase, double width, bool brake) {
    drawBarrelAt(cr, cx, yBase, 0, yBase - yTip, width, brake);
}

void drawBarrelAt(cairo_t* cr, double bx, double by, double angle, double length, double width, bool brake) {
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    cairo_rotate(cr, angle);
    // Works in the turned coordinates, where the base is the origin and the muzzle lies at y =
    // -length. The gradient turns with the tube, so the bright side is always the barrel's own
    // left, whatever the angle.
    auto tube = [&](double x, double y, double w, double h) {
        cairo_rectangle(cr, x, y, w, h);
        horizontalGradient(cr, x, x + w, rgb255(150, 152, 146), rgb255(38, 40, 38));
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    };
    tube(-width / 2, -length, width, length);
    // The brake is a wider tube over the muzzle end, at least 3 pixels long: a width of 5 gives
    // 8.5 by 5.5. It is drawn second so that it covers the barrel's outline there.
    if (brake) tube(-width * 0.85, -length, width * 1.7, std::max(3.0, width * 1.1));
    else {
        setColour(cr, kInk);
        cairo_rectangle(cr, -width / 2, -length, width, 1.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawTurretDisc(cairo_t* cr, const Team& team, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    // The small circle reaches at most about 0.6 r from the disc's centre (0.35 * sqrt(2) + 0.1),
    // so it lies inside the large one and the gradient colours the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, team.light.r, team.light.g, team.light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, team.paint.r, team.paint.g, team.paint.b);
    Rgb d = mix(team.paint, team.dark, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, kInk);
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
}

void drawHatch(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    setColour(cr, rgb255(60, 62, 58));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The highlight ends about 0.8 r from the centre, so it stays clear of the outline.
    circle(cr, cx - r * 0.25, cy - r * 0.25, r * 0.45);
    setColour(cr, rgb255(130, 132, 124));
    cairo_fill(cr);
}

void drawGrille(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, rgb255(30, 30, 28));
    cairo_fill(cr);
    setColour(cr, rgb255(110, 110, 104));
    cairo_set_line_width(cr, 0.9);
    // The bars stop half a pixel short of the right side: w = 10 gives bars at 1.5, 4.1, 6.7 and
    // 9.3.
    for (double gx = x + 1.5; gx < x + w - 0.5; gx += 2.6) {
        cairo_move_to(cr, gx, y + 0.8);
        cairo_line_to(cr, gx, y + h - 0.8);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawRivet(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    setColour(cr, rgb255(20, 20, 18), 0.7);
    cairo_fill(cr);
    circle(cr, cx - r * 0.3, cy - r * 0.3, r * 0.5);
    setColour(cr, rgb255(230, 230, 220), 0.6);
    cairo_fill(cr);
}

void panelLine(cairo_t* cr, double x0, double y0, double x1, double y1, const Team& team) {
    setColour(cr, team.dark, 0.8);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void drawMissile(cairo_t* cr, double cx, double yNose, double yTail, double width, Rgb body, Rgb tip) {
    cairo_save(cr);
    // yNose must be the smaller y, as every proportion comes from len: from 10 to 60 the fins
    // start at y = 49 and the nose meets the straight body at y = 21. The fins go first so that
    // the body covers their middle.
    double r = width / 2, len = yTail - yNose;
    // Fins at the tail.
    cairo_move_to(cr, cx - r, yTail - len * 0.22);
    cairo_line_to(cr, cx - r * 2.1, yTail);
    cairo_line_to(cr, cx + r * 2.1, yTail);
    cairo_line_to(cr, cx + r, yTail - len * 0.22);
    cairo_close_path(cr);
    setColour(cr, shade(body, 0.55));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Body and ogive nose.
    cairo_move_to(cr, cx - r, yTail);
    cairo_line_to(cr, cx - r, yNose + len * 0.22);
    cairo_curve_to(cr, cx - r, yNose + len * 0.08, cx - r * 0.3, yNose, cx, yNose);
    cairo_curve_to(cr, cx + r * 0.3, yNose, cx + r, yNose + len * 0.08, cx + r, yNose + len * 0.22);
    cairo_line_to(cr, cx + r, yTail);
    cairo_close_path(cr);
    horizontalGradient(cr, cx - r, cx + r, shade(body, 1.35), shade(body, 0.55));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Warhead colour.
    cairo_save(cr);
    // The clip ends at 0.2 len while the nose curve runs on to 0.22, so the tip colour stops in a
    // straight line just before the shoulder. The inner save and restore keep this clip from
    // outliving the tip.
    cairo_rectangle(cr, cx - r - 1, yNose - 1, width + 2, len * 0.2 + 1);
    cairo_clip(cr);
    cairo_move_to(cr, cx - r, yNose + len * 0.22);
    cairo_curve_to(cr, cx - r, yNose + len * 0.08, cx - r * 0.3, yNose, cx, yNose);
    cairo_curve_to(cr, cx + r * 0.3, yNose, cx + r, yNose + len * 0.08, cx + r, yNose + len * 0.22);
    cairo_close_path(cr);
    horizontalGradient(cr, cx - r, cx + r, shade(tip, 1.3), shade(tip, 0.6));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

void paintConcrete(cairo_t* cr, double x0, double y0, double x1, double y1) {
    // The gradient runs from the light corner (x0, y0) to the dark one (x1, y1), so the caller
    // should pass the shape's top left first.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.74, 0.73, 0.69);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.44, 0.43, 0.40);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, kInk);
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
}

}  // namespace assetgen
