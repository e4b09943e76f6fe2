// SPDX-License-Identifier: GPL-3.0-or-later
// Animated battle effects: explosions, smoke, flames, the repair cross and the level-up burst.
#include <cmath>

#include "Jobs.h"
#include "Noise.h"
#include "Rng.h"

namespace assetgen {

namespace {

// Fire colour by temperature 0..1: soot, ember red, orange, yellow, white heat.
Rgb fireColour(double t) {
    // Positions must rise, as ramp takes the first stop not below t. For example 0.35 lies halfway
    // between the second and third stops and gives (170, 50, 10). Values outside 0..1 take the end
    // colours.
    static const RampStop stops[] = {{0.0, rgb255(40, 34, 30)},   {0.25, rgb255(120, 30, 10)},
                                     {0.45, rgb255(220, 70, 10)}, {0.65, rgb255(255, 150, 30)},
                                     {0.85, rgb255(255, 230, 110)}, {1.0, rgb255(255, 255, 240)}};
    return ramp(stops, t);
}

// A fireball that blooms, cools into smoke and fades. (nx, ny) in -1..1 of the frame, t in 0..1.
Rgba fireball(const Noise& noise, double nx, double ny, double t, double seedShift, double size = 0.92,
              bool flash = true) {
    double d0 = std::sqrt(nx * nx + ny * ny);
    // Growth is quick at first and then slows: 28% of size at t = 0, about 88% at t = 0.5, and all
    // of it at t = 1.
    double radius = size * (0.28 + 0.72 * (1 - std::pow(1 - t, 2.6)));
    // The factors are the largest noise stretch below, 0.72 + 0.56 for n = 1, and the cut-off at d
    // = 1.15. Change them together, or the edge gets clipped.
    if (d0 > radius * 1.28 * 1.15) return {};  // beyond any noisy edge: skip the noise
    // seedShift moves the sample point, so fireballs sharing one Noise get different shapes.
    double n = noise.fbm(nx * 2.6 + seedShift, ny * 2.6 - t * 1.2, 4, 0.55, t * 2.5);
    // Distance measured against the ragged edge: n = 0.5 leaves the radius as it is, while higher
    // values push the edge outward.
    double d = d0 / (radius * (0.72 + 0.56 * n));
    if (d > 1.15) return {};
    double heat = std::pow(1 - t, 1.4);
    // Hottest in the middle and cooling with time. The noise term is scaled by heat as well, so no
    // stray embers remain at the end. The flash adds 0.72 at t = 0 and is gone by t = 0.12.
    double temp = clamp01((1 - d) * 1.7 * heat + (n - 0.5) * 0.8 * heat + (flash && t < 0.12 ? (0.12 - t) * 6 : 0));
    Rgb smoke = mix(rgb255(70, 62, 56), rgb255(120, 112, 104), clamp01(t * 1.3));
    Rgb c = mix(smoke, fireColour(temp), smoothstep(0.08, 0.35, temp));
    // With its edges reversed, smoothstep falls: opaque up to d = 0.8, half at 0.95, clear from
    // 1.1. The second factor starts fading at t = 0.62 and reaches zero at t = 1, so the fireball
    // is absent from a frame at t = 1.
    double alpha = smoothstep(1.1, 0.8, d) * (1 - smoothstep(0.62, 1.0, t));
    // Cool smoke keeps three quarters of its opacity; hot parts keep all of it.
    alpha *= 0.75 + 0.25 * smoothstep(0.1, 0.4, temp);
    return {c.r, c.g, c.b, alpha};
}

// Works on straight colours, so the weighted sum is divided by the joint alpha, and the zero test
// prevents a division by zero. Two layers of alpha 0.5 give 0.75, with the top one counting for
// two thirds of the colour.
Rgba over(Rgba top, Rgba bottom) {
    double a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {};
    auto ch = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}

// The generator is passed by value and the callers seed it alike for each frame. Spark number i
// thus draws the same angle and speed every time and flies in a straight line; changing the number
// or order of draws changes the paths.
void sparks(cairo_t* cr, Rng rng, double cx, double cy, double reach, double t, int count) {
    if (t > 0.75) return;
    for (int i = 0; i < count; ++i) {
        double a = rng.range(0, 2 * kPi), speed = rng.range(0.5, 1.0);
        // The square root makes sparks start fast and slow down. At the last drawn moment, t =
        // 0.75, the fastest is at about 0.95 of reach, so it stays inside a frame of that
        // half-size.
        double d = reach * speed * std::sqrt(t) * 1.1, len = reach * 0.08 * (1 - t);
        double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - len * std::cos(a), y - len * std::sin(a));
        // Reaches zero at t = 0.75, matching the early return above.
        setColour(cr, rgb255(255, 220, 120), 1 - t / 0.75);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void shockwave(cairo_t* cr, double cx, double cy, double reach, double t) {
    if (t > 0.45) return;
    // The ring grows from 0.3 to 1.02 of reach while its alpha falls from 0.5 to 0 at t = 0.45, so
    // the early return causes no visible jump.
    double r = reach * (0.3 + 1.6 * t), a = 0.5 * (1 - t / 0.45);
    circle(cr, cx, cy, r);
    setColour(cr, rgb255(255, 240, 210), a);
    cairo_set_line_width(cr, reach * 0.06);
    cairo_stroke(cr);
}

void smallExplosion(Output& out) {
    SheetLayout layout = sheetLayout(64, 64, 25, 5);
    Image image(layout.width(), layout.height());
    Noise noise(71);
    // Dividing by 24 for 25 frames makes t run from 0 to exactly 1. The sparks are drawn in a
    // second pass, so they lie over the fire.
    shadeFrames(image, layout, [&](int i, double x, double y, double w, double h) {
        return fireball(noise, (x - w / 2) / (w / 2), (y - h / 2) / (h / 2), i / 24.0, i * 0.0);
    });
    drawFrames(image, layout, [&](cairo_t* cr, int i, double w, double h) {
        sparks(cr, Rng(72), w / 2, h / 2, w / 2, i / 24.0, 10);
    });
    out.sheet("spriteExplosion.png", image, layout);
}

void wideExplosion(Output& out) {
    SheetLayout layout = sheetLayout(200, 100, 12, 4);
    Image image(layout.width(), layout.height());
    Noise noise(81);
    // Three fireballs along the long axis, a little apart in time, fill the 200 x 100 box.
    const double centres[][3] = {{-0.5, 0.05, 0.08}, {0.45, -0.05, 0.0}, {0.0, 0.0, 0.04}};
    shadeFrames(image, layout, [&](int i, double x, double y, double w, double h) {
        double t = i / 11.0;
        Rgba c{};
        for (const auto& ce : centres) {
            // Each ball starts at its own delay but all end together at t = 1. Before its delay a
            // ball is held at time 0, which shows it small and bright instead of hiding it.
            double tt = clamp01((t - ce[2]) / (1 - ce[2]));
            // The frame is twice as wide as high, so a factor of 2 would give round balls. At 1.7
            // they are slightly wide, about 59 units across for every 50 down.
            double nx = ((x - w / 2) / (w / 2) - ce[0]) * 1.7, ny = ((y - h / 2) / (h / 2) - ce[1]);
            // Each ball goes over those before it in the table, and its x position also picks its
            // part of the noise.
            c = over(fireball(noise, nx, ny, tt, ce[0] * 5, 0.95), c);
        }
        return c;
    });
    drawFrames(image, layout, [&](cairo_t* cr, int i, double w, double h) {
        sparks(cr, Rng(82), w / 2, h / 2, h / 2, i / 11.0, 14);
    });
    out.sheet("spriteExplosion2.png", image, layout);
}

void bigExplosion(Output& out) {
    SheetLayout layout = sheetLayout("250", "248.4", 20, 4);
    Image image(layout.width(), layout.height());
    Noise noise(91);
    // The shockwave goes first so that the fireballs cover it; the sparks come last, on top of
    // both.
    drawFrames(image, layout, [&](cairo_t* cr, int i, double w, double h) {
        shockwave(cr, w / 2, h / 2, w / 2, i / 19.0);
    });
    shadeFrames(image, layout, [&](int i, double x, double y, double w, double h) {
        double t = i / 19.0;
        double nx = (x - w / 2) / (w / 2), ny = (y - h / 2) / (h / 2);
        Rgba core = fireball(noise, nx, ny, t, 0, 0.9);
        // Secondary bursts bloom around the core a moment later.
        static const double bursts[][3] = {{0.4, 0.46, 0.10}, {1.7, 0.38, 0.16}, {2.9, 0.5, 0.12},
                                           {3.9, 0.42, 0.2}, {5.2, 0.47, 0.14}};
        Rgba ring{};
        for (int k = 0; k < 5; ++k) {
            // A table row is angle, distance from the centre and start time. A burst starting at
            // 0.2 is at 0.5 of its own life when t = 0.6.
            double tt = (t - bursts[k][2]) / (1 - bursts[k][2]);
            // A burst that has not begun is left out, because fireball would draw a visible ball
            // even at time 0.
            if (tt <= 0) continue;
            double ox = bursts[k][1] * std::cos(bursts[k][0]), oy = bursts[k][1] * std::sin(bursts[k][0]);
            // The factor 2.2 shrinks a burst to about 45% of full size. It has no flash of its
            // own, and k * 3.0 gives each a different shape.
            ring = over(fireball(noise, (nx - ox) * 2.2, (ny - oy) * 2.2, tt, k * 3.0, 0.95, false), ring);
        }
        // The core lies on top, so the bursts show mainly around its rim.
        return over(core, ring);
    });
    drawFrames(image, layout, [&](cairo_t* cr, int i, double w, double h) {
        sparks(cr, Rng(92), w / 2, h / 2, w / 2, i / 19.0, 26);
    });
    out.sheet("spriteExplosion3.png", image, layout);
}

// Top-down fire: flickering tongues radiating from a hot heart, so any turn reads right.
void flames(Output& out) {
    SheetLayout layout = sheetLayout(64, 64, 16, 4);
    Image image(layout.width(), layout.height());
    Noise noise(101, 8, 0, 0);
    shadeFrames(image, layout, [&](int i, double x, double y, double w, double h) {
        double nx = (x - w / 2) / (w / 2), ny = (y - h / 2) / (h / 2);
        double d = std::sqrt(nx * nx + ny * ny), a = std::atan2(ny, nx);
        double t = i / 16.0;
        // The angle jumps from kPi to -kPi on the left side. Mapping a full turn to the noise's
        // period of 8 makes the two sides of that seam meet.
        double u = (a + kPi) / (2 * kPi) * 8;  // around, wrapping every 8 cells
        // Subtracting time from the radial coordinate makes the pattern travel outward from the
        // centre.
        double tongue = noise.fbm(u, d * 3 - t * 6, 3, 0.5, t * 2);
        double reach = 0.45 + 0.5 * tongue;
        // Distance relative to the tip of the tongue in this direction. Alpha is already zero from
        // 1.05, so the cut at 1.1 leaves no edge.
        double f = d / reach;
        if (f > 1.1) return Rgba{};
        // Doubling u covers two whole periods around the circle, so this finer noise has no seam
        // either.
        double temp = clamp01((1 - f) * 1.5 + (noise.fbm(u * 2 + 3, d * 5 - t * 9, 2, 0.5, t * 3) - 0.5) * 0.8);
        double alpha = smoothstep(1.05, 0.75, f) * (0.55 + 0.45 * smoothstep(0.1, 0.4, temp));
        Rgb c = mix(rgb255(60, 40, 30), fireColour(temp), smoothstep(0.05, 0.3, temp));
        return Rgba{c.r, c.g, c.b, alpha};
    });
    out.sheet("flames.png", image, layout);
}

// Rising smoke: puffs born one after another; the last frame runs into the first.
void smoke(Output& out) {
    const int frames = 37;
    SheetLayout layout = sheetLayout(128, 128, frames, 8);
    Image image(layout.width(), layout.height());
    Noise noise(111);
    const int puffs = 6;
    shadeFrames(image, layout, [&](int i, double x, double y, double w, double h) {
        double nx = (x - w / 2) / (w / 2), ny = (y - h / 2) / (h / 2);
        Rgba c{};
        for (int k = puffs - 1; k >= 0; --k) {
            // The puffs are spaced evenly over one shared cycle. Dividing by the frame count, not
            // one less, makes a frame 37 equal frame 0, so the sequence loops without a repeated
            // picture.
            double p = std::fmod(double(i) / frames + double(k) / puffs, 1.0);
            // y grows downward, so a puff climbs from 0.32 to -0.40 while drifting right and,
            // below, widening.
            double px = 0.15 * std::sin(k * 2.1) + 0.3 * p, py = 0.32 - 0.72 * p;
            double r = 0.3 + 0.42 * p;
            double dx = nx - px, dy = ny - py;
            // The ragged edge reaches at most 1.45 r, as wisp is clamped to 1, so this skips the
            // noise without cutting anything off.
            if (std::sqrt(dx * dx + dy * dy) > r * 1.5) continue;
            double n = noise.fbm(dx * 1.7 + k * 7.3, dy * 1.7, 3, 0.5, p * 1.2 + k);
            // Stretches the contrast around the middle: 0.3 becomes 0.06 and 0.7 becomes 0.94.
            double wisp = clamp01(0.5 + (n - 0.5) * 2.2);
            double d = std::sqrt(dx * dx + dy * dy) / (r * (0.6 + 0.85 * wisp));
            if (d > 1) continue;
            // Zero at both ends of the cycle, which hides the jump of a puff from the top back to
            // the bottom.
            double life = smoothstep(0.0, 0.1, p) * (1 - smoothstep(0.5, 1.0, p));
            double a = smoothstep(1.0, 0.35, d) * life * (0.55 + 0.4 * wisp);
            Rgb col = mix(rgb255(52, 50, 48), rgb255(165, 162, 158), clamp01(p * 1.3 + (wisp - 0.5) * 0.5));
            c = over({col.r, col.g, col.b, a}, c);
        }
        return c;
    });
    out.sheet("spriteSmoke.png", image, layout);
}

void redCross(Output& out) {
    SheetLayout layout = sheetLayout(63, 60, 5, 5);
    Image image(layout.width(), layout.height());
    // One entry per frame, so both arrays must be as long as the layout's frame count of 5. The
    // cross pops up, holds, then shrinks a little as it fades.
    const double scales[] = {0.45, 0.8, 1.0, 1.0, 0.92}, alphas[] = {0.8, 1, 1, 0.85, 0.45};
    drawFrames(image, layout, [&](cairo_t* cr, int i, double w, double h) {
        double cx = w / 2, cy = h / 2, s = scales[i] * std::min(w, h) * 0.42, a = alphas[i];
        // Healing glow ring spreading out.
        double gr = std::min(w, h) * (0.2 + 0.07 * i);
        // The outer stop is fully transparent and cairo extends it beyond the radius, so painting
        // everywhere adds nothing outside the glow.
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, gr * 0.3, cx, cy, gr * 1.3);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.9, 0.55 * a);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.4, 0.4, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        double arm = s * 0.36;
        // The path is built twice because the stroke consumes it. The two bars run the same way
        // round, so the default winding rule fills their overlap too. The red fill goes over the
        // inner half of the white stroke, including the lines inside the cross.
        auto cross = [&] {
            cairo_rectangle(cr, cx - arm, cy - s, 2 * arm, 2 * s);
            cairo_rectangle(cr, cx - s, cy - arm, 2 * s, 2 * arm);
        };
        cross();
        setColour(cr, {1, 1, 1}, a);
        cairo_set_line_width(cr, 4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cross();
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - s, cy - s, cx + s, cy + s);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.35, 0.3, a);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.02, 0.02, a);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    out.sheet("spriteRedCross.png", image, layout);
}

// Builds the path only; w is half the width, and thick is measured straight down. For w = 20 the
// tip is 5 above cy and the arm ends are 11 below it, so it points up.
void chevron(cairo_t* cr, double cx, double cy, double w, double thick) {
    cairo_move_to(cr, cx - w, cy + w * 0.55);
    cairo_line_to(cr, cx, cy - w * 0.25);
    cairo_line_to(cr, cx + w, cy + w * 0.55);
    cairo_line_to(cr, cx + w, cy + w * 0.55 + thick);
    cairo_line_to(cr, cx, cy - w * 0.25 + thick);
    cairo_line_to(cr, cx - w, cy + w * 0.55 + thick);
    cairo_close_path(cr);
}

void levelUp(Output& out) {
    SheetLayout layout = sheetLayout(120, 120, 30, 6);
    Image image(layout.width(), layout.height());
    drawFrames(image, layout, [&](cairo_t* cr, int i, double w, double h) {
        double t = i / 29.0, cx = w / 2, cy = h / 2;
        double fade = 1 - smoothstep(0.7, 1.0, t);
        // Golden burst ring.
        double rr = w * (0.12 + 0.36 * std::sqrt(t));
        // In a frame 120 wide the radius goes from 14.4 to 57.6, fast at first, which keeps the
        // ring just inside the edge.
        circle(cr, cx, cy, rr);
        setColour(cr, rgb255(255, 214, 80), 0.8 * (1 - t));
        cairo_set_line_width(cr, 3 + 5 * (1 - t));
        cairo_stroke(cr);
        // Rays.
        for (int k = 0; k < 12; ++k) {
            // Rays stand 30 degrees apart, alternate between two lengths, and turn 0.8 radians
            // over the animation. All go into one path, stroked once below.
            double a = k * kPi / 6 + t * 0.8, r0 = rr * 0.55, r1 = rr * (0.85 + 0.15 * (k % 2));
            cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        }
        setColour(cr, rgb255(255, 240, 170), 0.7 * fade);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Three rank chevrons rising one after another.
        for (int k = 0; k < 3; ++k) {
            // Each chevron starts 0.12 after the previous one and rises for 0.6, so the third
            // arrives at t = 0.84.
            double tk = clamp01((t - k * 0.12) / 0.6);
            if (tk <= 0) continue;
            double y = cy + 20 - 34 * tk - k * 2, a = smoothstep(0, 0.2, tk) * fade;
            // Together with the k * 2 in y, neighbours end up 15 apart: at cy - 1, cy - 16 and cy
            // - 31.
            chevron(cr, cx, y - k * 13 + 13, 20, 7);
            setColour(cr, rgb255(60, 40, 0), a);
            cairo_set_line_width(cr, 3);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            cairo_stroke_preserve(cr);
            // The gradient is centred on y, not on the shifted chevron, so the higher chevrons
            // come out lighter.
            cairo_pattern_t* p = cairo_pattern_create_linear(cx, y - 20, cx, y + 20);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.96, 0.6, a);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.6, 0.05, a);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        // Twinkling sparkles.
        Rng rng(121);
        // The generator is seeded anew inside each frame, so every sparkle keeps its direction and
        // base distance and only drifts outward and up.
        for (int k = 0; k < 10; ++k) {
            double a = rng.range(0, 2 * kPi), d = w * rng.range(0.2, 0.45) * (0.6 + 0.4 * t);
            // Swings between 0 and 1, with k shifting the phase so that the sparkles don't blink
            // together. It drives both size and alpha.
            double tw = std::sin(t * 12 + k) * 0.5 + 0.5;
            double sx = cx + d * std::cos(a), sy = cy + d * std::sin(a) - t * 10, s = 2 + 3 * tw;
            cairo_move_to(cr, sx - s, sy);
            cairo_line_to(cr, sx + s, sy);
            cairo_move_to(cr, sx, sy - s);
            cairo_line_to(cr, sx, sy + s);
            setColour(cr, {1, 1, 0.85}, tw * fade);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    });
    out.sheet("spriteLevelUp.png", image, layout);
}

}  // namespace

// The drawing functions have internal linkage, so other files reach them only through the entries
// added here.
void addEffectJobs(JobList& jobs) {
    jobs.push_back({"spriteExplosion", 6, smallExplosion});
    jobs.push_back({"spriteExplosion2", 10, wideExplosion});
    jobs.push_back({"spriteExplosion3", 30, bigExplosion});
    jobs.push_back({"flames", 4, flames});
    jobs.push_back({"spriteSmoke", 20, smoke});
    jobs.push_back({"spriteRedCross", 1, redCross});
    jobs.push_back({"spriteLevelUp", 3, levelUp});
    addMarkJobs(jobs);
}

}  // namespace assetgen
