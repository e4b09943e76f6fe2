// SPDX-License-Identifier: GPL-3.0-or-later
// Still marks of the battle: crater, shell, bullet holes, the selection marker and the hint arrow.
#include <cmath>

#include "Jobs.h"
#include "Noise.h"
#include "Rng.h"

namespace assetgen {

namespace {

// Paints five still pictures, each in a function that makes its own Image, draws on it and hands
// it to the Output under a fixed file name. The crater is computed pixel by pixel from noise,
// while the others are built from cairo paths and gradients laid over one another from back to
// front. The functions share no state, and their noise and random seeds are fixed. addMarkJobs at
// the end registers them as separate jobs that need no order among themselves.
void crater(Output& out) {
    Image image(128, 128);
    Noise noise(131);
    shadePixels(image, 0, 0, 128, 128, [&](double x, double y) {
        double nx = (x - 64) / 64, ny = (y - 64) / 64, d = std::sqrt(nx * nx + ny * ny), a = std::atan2(ny, nx);
        double n = noise.fbm(nx * 3, ny * 3, 4);
        // Sampling by angle and distance stretches the noise into rays: one turn spans about 19
        // noise units, while the whole radius spans only about 2.
        double streak = noise.fbm((a + kPi) * 3, d * 2, 2);  // radial ejecta
        // Noise bends the radius so that the outline is uneven. With n = 0.5 the divisor is 0.85,
        // so the cut-off at dd = 1.05 falls at d = 0.89; a larger n pushes it outward.
        double dd = d / (0.85 + 0.3 * (n - 0.5));
        if (dd > 1.05) return Rgba{};
        Rgb bowl = mix(rgb255(22, 18, 16), rgb255(60, 50, 42), smoothstep(0.0, 0.55, dd));
        Rgb rim = rgb255(112, 96, 78);
        Rgb c = dd < 0.55 ? bowl : mix(bowl, rim, smoothstep(0.5, 0.66, dd));
        c = mix(c, rgb255(40, 34, 30), smoothstep(0.7, 1.0, dd) * 0.6);
        c = scale(c, 0.85 + 0.3 * n);
        // Solid up to 0.7, then streaky and fading. The fade reaches zero at 1.05, the same limit
        // as the early return above, so the two must change together or a hard edge appears.
        double alpha = dd < 0.7 ? 1 : smoothstep(1.05, 0.7, dd) * (0.55 + 0.45 * streak);
        return Rgba{c.r, c.g, c.b, alpha};
    });
    out.picture("Crater.png", image);
}

void bullet(Output& out) {
    Image image(18, 18);
    cairo_t* cr = image.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(9, 9, 0, 9, 9, 9);
    // The last stop has zero alpha and cairo extends it beyond the outer circle, so painting the
    // whole surface leaves the corners clear.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.85, 0.3, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.95, 0.45, 0.1, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.3, 0.05, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    circle(cr, 9, 9, 3.6);
    setColour(cr, rgb255(60, 52, 40));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    out.picture("Bullet.png", image);
}

// A hole punched through steel plate: torn petals bent outward, a dark core, hairline cracks.
void bulletHole(cairo_t* cr, Rng& rng, double cx, double cy, double r) {
    // Scorch, cracks, torn lip and core go on in this order, because each later layer hides the
    // inner part of those before it.
    circle(cr, cx, cy, r * 2.2);
    cairo_pattern_t* scorch = cairo_pattern_create_radial(cx, cy, r, cx, cy, r * 2.2);
    cairo_pattern_add_color_stop_rgba(scorch, 0, 0.1, 0.08, 0.06, 0.6);
    cairo_pattern_add_color_stop_rgba(scorch, 1, 0.1, 0.08, 0.06, 0);
    cairo_set_source(cr, scorch);
    cairo_fill(cr);
    cairo_pattern_destroy(scorch);
    for (int i = 0; i < 7; ++i) {
        double a = rng.range(0, 2 * kPi), len = r * rng.range(1.6, 3.2);
        cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        // The start point is worked out before the loop changes a. From there the angle drifts a
        // little at each of the three segments, so the crack wanders instead of running straight.
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        for (int s = 0; s < 3; ++s) {
            a += rng.range(-0.35, 0.35);
            x += std::cos(a) * len / 3;
            y += std::sin(a) * len / 3;
            cairo_line_to(cr, x, y);
        }
        setColour(cr, rgb255(20, 18, 16), 0.7);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    int petals = 9;
    cairo_new_path(cr);
    for (int i = 0; i < petals * 2; ++i) {
        // Eighteen points, 20 degrees apart, alternate between tips at 1.45 r and notches at 1.05
        // r. With the 0.9 factor a notch can fall to 0.945 r, inside the hole, where the core
        // drawn last covers it.
        double a = i * kPi / petals, rr = (i % 2 == 0 ? 1.45 : 1.05) * r * rng.range(0.9, 1.1);
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* lip = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(lip, 0, 0.88, 0.88, 0.84);
    cairo_pattern_add_color_stop_rgb(lip, 1, 0.36, 0.36, 0.34);
    cairo_set_source(cr, lip);
    cairo_fill(cr);
    cairo_pattern_destroy(lip);
    circle(cr, cx, cy, r);
    cairo_pattern_t* core = cairo_pattern_create_radial(cx + r * 0.2, cy + r * 0.2, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(core, 0, 0.02, 0.02, 0.02);
    cairo_pattern_add_color_stop_rgb(core, 1, 0.14, 0.12, 0.1);
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
}

void bulletHoles(Output& out) {
    Image image(140, 120);
    // One generator runs through all three holes, so each gets its own cracks and petals, and
    // reordering the calls changes their shapes.
    Rng rng(141);
    bulletHole(image.cr(), rng, 48, 44, 11);
    bulletHole(image.cr(), rng, 96, 62, 9);
    bulletHole(image.cr(), rng, 60, 92, 7.5);
    out.picture("BulletHoles.png", image);
}

void target(Output& out) {
    Image image(120, 120);
    cairo_t* cr = image.cr();
    double c = 60;
    auto strokeTwice = [&](double width) {
        setColour(cr, rgb255(16, 20, 10), 0.85);
        cairo_set_line_width(cr, width + 3);
        cairo_stroke_preserve(cr);
        setColour(cr, rgb255(206, 255, 60));
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Broken ring.
    for (int k = 0; k < 4; ++k) {
        cairo_new_path(cr);
        // Trimming 0.25 rad from both ends leaves gaps of 0.5 rad centred on the four axes, which
        // is where the ticks below cross the ring's radius.
        cairo_arc(cr, c, c, 44, k * kPi / 2 + 0.25, (k + 1) * kPi / 2 - 0.25);
        strokeTwice(3);
    }
    // Corner brackets.
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            cairo_new_path(cr);
            cairo_move_to(cr, c + sx * 56, c + sy * 40);
            // The outer stroke is 6.5 px wide, so it reaches 60 + 56 + 3.25 = 119.25, just within
            // the 120 px image.
            cairo_line_to(cr, c + sx * 56, c + sy * 56);
            cairo_line_to(cr, c + sx * 40, c + sy * 56);
            strokeTwice(3.5);
        }
    // Ticks pointing in, the front one doubled so the heading shows.
    for (int k = 0; k < 4; ++k) {
        // Since y grows downward, k = 0 gives -90 degrees, the tick at the top.
        double a = -kPi / 2 + k * kPi / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, c + 38 * std::cos(a), c + 38 * std::sin(a));
        cairo_line_to(cr, c + 50 * std::cos(a), c + 50 * std::sin(a));
        strokeTwice(k == 0 ? 4 : 2.5);
    }
    out.picture("target.png", image);
}

void arrow(Output& out) {
    // Points left, as the hints use it beside the status bar.
    Image image(110, 64);
    cairo_t* cr = image.cr();
    cairo_move_to(cr, 4, 32);
    cairo_line_to(cr, 40, 4);
    cairo_line_to(cr, 40, 20);
    cairo_line_to(cr, 104, 20);
    cairo_line_to(cr, 104, 44);
    cairo_line_to(cr, 40, 44);
    cairo_line_to(cr, 40, 60);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, 60);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.93, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.62, 0.05);
    cairo_set_source(cr, p);
    // The fill keeps the path so that the outline below follows the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, rgb255(30, 22, 6));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    out.picture("Arrow.png", image);
}

}  // namespace

void addMarkJobs(JobList& jobs) {
    jobs.push_back({"Crater", 2, crater});
    jobs.push_back({"Bullet", 1, bullet});
    jobs.push_back({"BulletHoles", 1, bulletHoles});
    jobs.push_back({"target", 1, target});
    jobs.push_back({"Arrow", 1, arrow});
}

}  // namespace assetgen
