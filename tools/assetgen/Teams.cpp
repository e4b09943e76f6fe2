// SPDX-License-Identifier: GPL-3.0-or-later
#include "Teams.h"

#include <cmath>

namespace assetgen {

// Holds the table of the four sides and draws their marks with cairo. insigniaPath only leaves a
// path in the context; drawRoundel and drawEmblem paint their discs first, then call it and colour
// the result themselves. Both work between cairo_save and cairo_restore, so colour, line width and
// line join do not leak to the caller. The table is a function-local static, built on the first
// call and kept until the program ends, so references to its elements may be held.
const std::array<Team, 4>& teams() {
    static const std::array<Team, 4> all{{
        {"Red", rgb255(186, 38, 32), rgb255(226, 86, 70), rgb255(106, 18, 16), Insignia::Star},
        {"Blue", rgb255(38, 92, 196), rgb255(88, 142, 232), rgb255(18, 46, 110), Insignia::Ring},
        {"Yellow", rgb255(222, 178, 30), rgb255(250, 218, 92), rgb255(128, 96, 10), Insignia::Triangle},
        {"Green", rgb255(52, 150, 58), rgb255(104, 196, 98), rgb255(22, 80, 28), Insignia::Square},
    }};
    return all;
}

void insigniaPath(cairo_t* cr, Insignia shape, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    switch (shape) {
        case Insignia::Star:
            // Ten vertices 36 degrees apart, starting at -90 degrees, which is up because y grows
            // downwards. Even ones lie at r and odd ones at 0.42 r, which makes five points.
            for (int i = 0; i < 10; ++i) {
                double a = -kPi / 2 + i * kPi / 5, rr = (i % 2 == 0) ? r : r * 0.42;
                double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
                if (i == 0) cairo_move_to(cr, x, y);
                else cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            break;
        case Insignia::Ring:
            cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * kPi);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            // Runs the opposite way to the outer circle, so under cairo's default winding rule the
            // two cancel inside r * 0.5 and a fill leaves the hole open.
            cairo_arc_negative(cr, cx, cy, r * 0.5, 2 * kPi, 0);
            cairo_close_path(cr);
            break;
        case Insignia::Triangle:
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.95, cy + r * 0.68);
            cairo_line_to(cr, cx - r * 0.95, cy + r * 0.68);
            cairo_close_path(cr);
            break;
        case Insignia::Square: {
            double s = r * 0.78;
            cairo_rectangle(cr, cx - s, cy - s, 2 * s, 2 * s);
            break;
        }
    }
}

void drawRoundel(cairo_t* cr, const Team& team, double cx, double cy, double r) {
    cairo_save(cr);
    circle(cr, cx, cy, r);
    setColour(cr, rgb255(24, 24, 22));
    cairo_fill(cr);
    circle(cr, cx, cy, r * 0.86);
    setColour(cr, team.dark);
    cairo_fill(cr);
    // The triangle reaches r above its centre but only 0.68 r below, so at this size its box sits
    // 0.16 * 0.7 = 0.112 r too high; the shift takes back most of that.
    insigniaPath(cr, team.insignia, cx, cy + (team.insignia == Insignia::Triangle ? r * 0.08 : 0), r * 0.7);
    setColour(cr, rgb255(248, 246, 236));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawEmblem(cairo_t* cr, const Team& team, double cx, double cy, double r) {
    cairo_save(cr);
    // Bevelled metal rim, team plate, white insignia with a dark edge.
    circle(cr, cx, cy, r);
    cairo_pattern_t* rim = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(rim, 0, 0.85, 0.85, 0.82);
    cairo_pattern_add_color_stop_rgb(rim, 1, 0.25, 0.25, 0.24);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    circle(cr, cx, cy, r * 0.84);
    cairo_pattern_t* plate = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r * 0.9);
    cairo_pattern_add_color_stop_rgb(plate, 0, team.light.r, team.light.g, team.light.b);
    cairo_pattern_add_color_stop_rgb(plate, 1, team.dark.r, team.dark.g, team.dark.b);
    cairo_set_source(cr, plate);
    cairo_fill(cr);
    cairo_pattern_destroy(plate);
    double ir = r * 0.62;
    insigniaPath(cr, team.insignia, cx, cy + (team.insignia == Insignia::Triangle ? r * 0.07 : 0), ir);
    setColour(cr, rgb255(20, 20, 18));
    cairo_set_line_width(cr, std::max(1.5, r * 0.09));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke is centred on the path, so the light fill that follows covers its inner half and
    // only the outer half stays as the dark edge.
    cairo_stroke_preserve(cr);
    setColour(cr, rgb255(250, 248, 238));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
