// SPDX-License-Identifier: GPL-3.0-or-later
// Bases of the four colours, and the wall with its crack and rubble.
#include <cmath>

#include "Jobs.h"
#include "Rng.h"
#include "UnitParts.h"
#include "Units.h"

namespace assetgen {

namespace {

// Paints from back to front: yard, gate, bunkers, building, antenna, dish. Yard, gate and bunkers
// follow the edges, but the building is a fixed 80 by 78 around the centre, so a much smaller w or
// h would push it into the bunkers.
void drawBase(cairo_t* cr, const Team& team, double w, double h) {
    double cx = w / 2, cy = h / 2;
    // Concrete yard with a perimeter wall.
    roundedRect(cr, 6, 6, w - 12, h - 12, 14);
    // Mind the two conventions: roundedRect takes a position and a size, while paintConcrete takes
    // two opposite corners, hence w - 12 above and w - 6 here.
    paintConcrete(cr, 6, 6, w - 6, h - 6);
    roundedRect(cr, 14, 14, w - 28, h - 28, 8);
    setColour(cr, rgb255(132, 130, 122));
    cairo_fill(cr);
    // Yard markings and the vehicle gate at the bottom, where new units roll out.
    setColour(cr, rgb255(236, 190, 30), 0.9);
    cairo_set_line_width(cr, 2);
    // Five slanted stripes, at -22, -11, 0, 11 and 22 from the centre, gathered into one path and
    // stroked together.
    for (double x = cx - 22; x <= cx + 22; x += 11) {
        cairo_move_to(cr, x, h - 30);
        cairo_line_to(cr, x + 6, h - 16);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - 26, h - 14, 52, 9);
    setColour(cr, rgb255(50, 50, 46));
    cairo_fill(cr);
    setColour(cr, rgb255(236, 190, 30));
    // Seven dashes, 4 wide and 8 apart; the last starts at cx + 22 and so ends flush with the
    // gate's right edge.
    for (double x = cx - 26; x < cx + 26; x += 8) cairo_rectangle(cr, x, h - 11, 4, 3);
    cairo_fill(cr);
    // Corner bunkers.
    for (double x : {20.0, w - 20})
        for (double y : {20.0, h - 20}) {
            circle(cr, x, y, 13);
            paintConcrete(cr, x - 13, y - 13, x + 13, y + 13);
            circle(cr, x, y, 7);
            paintHull(cr, team, x - 7, x + 7);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            double ax = x < cx ? -1 : 1, ay = y < cy ? -1 : 1;
            // With x and -y as its arguments, atan2 measures clockwise from straight up: the top
            // right corner gives 45 degrees and the bottom right 135, so each barrel points away
            // from the yard's centre.
            drawBarrelAt(cr, x, y, std::atan2(ax, -ay), 14, 3, false);
        }
    // The command building: team roof, emblem, antenna.
    roundedRect(cr, cx - 40, cy - 44, 80, 78, 6);
    paintHull(cr, team, cx - 40, cx + 40);
    roundedRect(cr, cx - 34, cy - 38, 68, 66, 4);
    paintHull(cr, team, cx - 34, cx + 34, 1.08);
    drawEmblem(cr, team, cx, cy - 5, 26);
    drawGrille(cr, cx - 30, cy + 24, 16, 6);
    drawGrille(cr, cx + 14, cy + 24, 16, 6);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx + 30, cy - 34);
    cairo_line_to(cr, cx + 44, cy - 56);
    cairo_stroke(cr);
    circle(cr, cx + 44, cy - 56, 3);
    setColour(cr, rgb255(255, 80, 60));
    cairo_fill(cr);
    // Radar dish on the roof corner.
    cairo_save(cr);
    cairo_translate(cr, cx - 28, cy - 34);
    cairo_rotate(cr, -0.6);
    // The unit circle becomes a 24 by 12 ellipse. The path survives cairo_restore, so the outline
    // below is stroked without the scale and keeps an even width; stroking before the restore
    // would stretch the pen too.
    cairo_scale(cr, 12, 6);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    horizontalGradient(cr, cx - 40, cx - 16, rgb255(220, 222, 214), rgb255(96, 98, 92));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void wallBlocks(cairo_t* cr, double w, double h) {
    // Two interlocking concrete blocks with a lit top face.
    for (int i = 0; i < 2; ++i) {
        // For w = 98 each block is 46 wide, spanning 2 to 48 and 49 to 95, which leaves a
        // one-pixel joint between them.
        double x = 2 + i * (w - 4) / 2, bw = (w - 4) / 2 - 1;
        chamferedRect(cr, x, 5, bw, h - 10, 4);
        paintConcrete(cr, x, 5, x + bw, h - 5);
        // The lit face is translucent white over the painted concrete, so it has to come after it;
        // the inset leaves a darker rim that reads as a bevel.
        chamferedRect(cr, x + 5, 11, bw - 10, h - 22, 3);
        setColour(cr, {1, 1, 1}, 0.18);
        cairo_fill(cr);
        for (double rx : {x + 8, x + bw - 8}) drawRivet(cr, rx, h / 2, 1.6);
    }
}

void drawCrack(cairo_t* cr, double w, double h) {
    // The fixed seed repeats the same crack on each run. Branches draw from this one generator in
    // turn, so an extra draw anywhere reshapes everything after it.
    Rng rng(77);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A lambda cannot name itself, so it receives itself as self. The explicit void return type is
    // needed because the body calls self before a return type could be deduced.
    auto branch = [&](auto&& self, double x, double y, double a, double len, double width, int depth) -> void {
        cairo_move_to(cr, x, y);
        double px = x, py = y;
        for (int s = 0; s < 4; ++s) {
            // The turn accumulates, so a branch wanders off its heading in four short steps
            // instead of jittering around a straight line.
            a += rng.range(-0.5, 0.5);
            px += std::cos(a) * len / 4;
            py += std::sin(a) * len / 4;
            cairo_line_to(cr, px, py);
        }
        // A wide pale stroke goes down first and a narrower dark one over it, leaving a 0.8 pixel
        // light edge on both sides. The first stroke must preserve the path for the second.
        setColour(cr, {1, 1, 1}, 0.35);
        cairo_set_line_width(cr, width + 1.6);
        cairo_stroke_preserve(cr);
        setColour(cr, rgb255(26, 24, 22), 0.9);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        if (depth > 0) {
            self(self, px, py, a + 0.7, len * 0.55, width * 0.6, depth - 1);
            self(self, px, py, a - 0.6, len * 0.5, width * 0.6, depth - 1);
        }
    };
    double cx = w / 2, cy = h / 2;
    // Four arms a quarter turn apart, each forking once into two, make twelve strokes. At 60 by 40
    // an arm is 16.8 long and its forks about 9.2 and 8.4.
    for (int i = 0; i < 4; ++i) branch(branch, cx, cy, i * kPi / 2 + 0.4, std::min(w, h) * 0.42, 2.2, 1);
    // The dot hides the joint where the four arms overlap.
    circle(cr, cx, cy, 3);
    setColour(cr, rgb255(30, 28, 26));
    cairo_fill(cr);
}

void drawRubble(cairo_t* cr, double w, double h) {
    Rng rng(4242);
    // Dust patch.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Scaling a unit circle turns the round gradient into an oval that fits the image, 53 by 26 in
    // radius at 110 by 56.
    cairo_scale(cr, w / 2 - 2, h / 2 - 2);
    cairo_pattern_t* dust = cairo_pattern_create_radial(0, 0, 0.1, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(dust, 0, 0.45, 0.43, 0.40, 0.8);
    cairo_pattern_add_color_stop_rgba(dust, 1, 0.45, 0.43, 0.40, 0);
    cairo_set_source(cr, dust);
    circle(cr, 0, 0, 1);
    cairo_fill(cr);
    // The context holds its own reference to a pattern set as its source, so this only gives up
    // the one held here.
    cairo_pattern_destroy(dust);
    cairo_restore(cr);
    // Broken chunks, the big ones first.
    for (int i = 0; i < 26; ++i) {
        double size = i < 6 ? rng.range(9, 14) : rng.range(3, 7);
        // Margins grow with the chunk to keep it inside the image. Vertically a corner can reach
        // 0.75 of size against a margin of 0.6 of size plus 4, which still leaves about 2 pixels
        // for the largest chunk of 14.
        double x = rng.range(size + 2, w - size - 2), y = rng.range(size * 0.6 + 4, h - size * 0.6 - 4);
        int corners = rng.irange(4, 6);
        double a0 = rng.range(0, kPi);
        cairo_new_path(cr);
        for (int k = 0; k < corners; ++k) {
            double a = a0 + k * 2 * kPi / corners, r = size * rng.range(0.6, 1.0);
            // On an empty path cairo_line_to acts as a move, so the first corner needs no special
            // case. The 0.75 flattens chunks as if seen at a slant.
            cairo_line_to(cr, x + r * std::cos(a), y + r * 0.75 * std::sin(a));
        }
        cairo_close_path(cr);
        // One tone scales both gradient stops, so chunks vary in brightness but keep their
        // shading; even at 1.1 the lightest channel stays below 1.
        double tone = rng.range(0.75, 1.1);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - size, y - size, x + size, y + size);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.78 * tone, 0.77 * tone, 0.73 * tone);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.38 * tone, 0.37 * tone, 0.35 * tone);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColour(cr, kInk, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Bent rebar.
    setColour(cr, rgb255(90, 60, 40));
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, w * 0.3, h * 0.3);
    cairo_curve_to(cr, w * 0.4, h * 0.1, w * 0.5, h * 0.6, w * 0.62, h * 0.35);
    cairo_move_to(cr, w * 0.55, h * 0.75);
    cairo_curve_to(cr, w * 0.65, h * 0.6, w * 0.75, h * 0.9, w * 0.85, h * 0.55);
    cairo_stroke(cr);
}

}  // namespace


void addStructureJobs(JobList& jobs) {
    // The job holds a reference to the team and runs later, so the objects teams() hands out must
    // outlive the job list.
    for (const Team& team : teams())
        jobs.push_back({"BaseX_" + team.name, 3, [&team](Output& out) {
                            Image image(160, 160);
                            // The base is drawn at 156 by 155 in a 160 by 160 image, which leaves
                            // room on the right and below for the shadow.
                            withShadow(image.cr(), 3, 4, 2, 0.45, 160, 160,
                                       [&] { drawBase(image.cr(), team, 156, 155); });
                            out.picture("BaseX_" + team.name + ".png", image);
                        }});
    jobs.push_back({"wall", 1, [](Output& out) {
                        Image image(100, 40);
                        withShadow(image.cr(), 2, 3, 1, 0.45, 100, 40, [&] { wallBlocks(image.cr(), 98, 37); });
                        out.picture("wall.png", image);
                    }});
    jobs.push_back({"wallCrack", 1, [](Output& out) {
                        Image image(60, 40);
                        drawCrack(image.cr(), 60, 40);
                        out.picture("wallCrack.png", image);
                    }});
    jobs.push_back({"rubble", 1, [](Output& out) {
                        Image image(110, 56);
                        drawRubble(image.cr(), 110, 56);
                        out.picture("rubble.png", image);
                    }});
}

}  // namespace assetgen
