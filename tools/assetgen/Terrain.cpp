// SPDX-License-Identifier: GPL-3.0-or-later
// Trees, rocks and water: the pieces the maps scatter and turn at random.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Jobs.h"
#include "Noise.h"
#include "Rng.h"

namespace assetgen {

namespace {

// Draws trees, rocks and water and queues one job for each picture, after the ground and ore jobs.
// Trees and rocks are cairo paths drawn inside withShadow at a size a few pixels smaller than the
// image, which leaves room for the shadow; water is computed pixel by pixel and fades out at its
// own edge. Each tree or rock picture starts an Rng from a fixed seed and passes it by reference
// through the helpers. The order of random draws is therefore part of the picture: one extra call
// changes everything drawn after it.
struct Point {
    double x, y;
};

// A closed, wobbly outline around (cx, cy) with radii rx, ry.
std::vector<Point> blobOutline(Rng& rng, double cx, double cy, double rx, double ry, int corners, double wobble) {
    std::vector<Point> pts;
    double phase = rng.range(0, 2 * kPi);
    for (int i = 0; i < corners; ++i) {
        // The same k scales both radii, so a corner only moves along its ray from the centre: with
        // wobble 0.16 it stays between 0.84 and 1.16 of the ellipse. The angles keep rising, so
        // the outline does not cross itself.
        double a = phase + i * 2 * kPi / corners, k = 1 + rng.range(-wobble, wobble);
        pts.push_back({cx + rx * k * std::cos(a), cy + ry * k * std::sin(a)});
    }
    return pts;
}

// Needs at least one point, since pts[0] is read straight away.
void smoothPath(cairo_t* cr, const std::vector<Point>& pts) {
    // Closed Catmull-Rom spline through the points.
    std::size_t n = pts.size();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: with n
        // = 11, i = 0 gives 10, the last point.
        const Point &p0 = pts[(i + n - 1) % n], &p1 = pts[i], &p2 = pts[(i + 1) % n], &p3 = pts[(i + 2) % n];
        // The spline's tangent at p1 is (p2 - p0) / 2, and a Bezier handle is a third of the
        // tangent, hence the division by 6. Neighbouring segments share that tangent, so the
        // outline has no kinks at its corners.
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

// Leafy canopy: a lumpy crown of overlapping puffs, lit from the top left.
void drawCanopy(cairo_t* cr, Rng& rng, double cx, double cy, double r, Rgb leaf) {
    // Dark base crown.
    auto crown = blobOutline(rng, cx, cy, r, r, 11, 0.16);
    smoothPath(cr, crown);
    setColour(cr, shade(leaf, 0.45));
    cairo_fill(cr);
    for (int layer = 0; layer < 3; ++layer) {
        // The layers get 9, 7 and 5 puffs, spread over at most 0.62, 0.47 and 0.32 of r. Each
        // layer is also smaller, lighter and moved 0.08 r further to the top left, so the crown
        // seems to rise towards the light.
        int puffs = 9 - layer * 2;
        for (int i = 0; i < puffs; ++i) {
            double a = rng.range(0, 2 * kPi), d = r * rng.range(0.0, 0.62 - layer * 0.15);
            double px = cx + d * std::cos(a) - layer * r * 0.08, py = cy + d * std::sin(a) - layer * r * 0.08;
            double pr = r * rng.range(0.3, 0.45) * (1 - layer * 0.18);
            circle(cr, px, py, pr);
            cairo_pattern_t* p = cairo_pattern_create_radial(px - pr * 0.4, py - pr * 0.4, pr * 0.1, px, py, pr);
            Rgb l = shade(leaf, 0.85 + layer * 0.22), d2 = shade(leaf, 0.55 + layer * 0.1);
            cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
            cairo_pattern_add_color_stop_rgb(p, 1, d2.r, d2.g, d2.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    }
    // Leaf speckle.
    for (int i = 0; i < int(r * 3); ++i) {
        // The square root spreads the specks evenly over the disc's area; a plain uniform radius
        // would crowd them at the centre.
        double a = rng.range(0, 2 * kPi), d = r * std::sqrt(rng.uniform()) * 0.85;
        circle(cr, cx + d * std::cos(a), cy + d * std::sin(a), rng.range(0.8, 2.0));
        setColour(cr, shade(leaf, rng.range(0.4, 1.5)), 0.55);
        cairo_fill(cr);
    }
}

void drawTrees(cairo_t* cr, double w, double h) {
    Rng rng(808);
    // Each row is x, y and radius as fractions of the picture, the radius taken from the width: at
    // w = 134 the first crown is about 40 pixels in radius. Later rows paint over earlier ones
    // where they overlap.
    const double crowns[][3] = {{0.36, 0.4, 0.3}, {0.66, 0.36, 0.26}, {0.5, 0.66, 0.29}, {0.28, 0.7, 0.18}};
    for (auto& c : crowns)
        drawCanopy(cr, rng, c[0] * w, c[1] * h, c[2] * w, rgb255(70, 118, 46));
}

// A conifer from above: stacked star-shaped tiers of needles.
void drawConifer(cairo_t* cr, Rng& rng, double cx, double cy, double r) {
    for (int tier = 0; tier < 4; ++tier) {
        // The tiers go from widest to narrowest, at 1, 0.78, 0.56 and 0.34 of r with 9, 8, 7 and 6
        // points, so each star leaves the tips of the one below showing.
        double tr = r * (1 - tier * 0.22);
        int points = 9 - tier;
        double phase = rng.range(0, kPi);
        // With no current point, the first cairo_line_to acts as a move. Without this reset the
        // star would be joined to whatever path was left before.
        cairo_new_path(cr);
        for (int i = 0; i < points * 2; ++i) {
            double a = phase + i * kPi / points, rr = (i % 2 == 0) ? tr : tr * 0.62;
            rr *= 1 + rng.range(-0.08, 0.08);
            cairo_line_to(cr, cx + rr * std::cos(a) - tier * 1.2, cy + rr * std::sin(a) - tier * 1.2);
        }
        cairo_close_path(cr);
        Rgb base = rgb255(36, 84, 58);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - tr * 0.3, cy - tr * 0.3, 0, cx, cy, tr);
        Rgb l = shade(base, 1.2 + tier * 0.15), d = shade(base, 0.55 + tier * 0.12);
        cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
        cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColour(cr, rgb255(16, 40, 26), 0.7);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    circle(cr, cx - 3, cy - 3, 2.5);
    setColour(cr, rgb255(96, 70, 40));
    cairo_fill(cr);
}

void drawTrees2(cairo_t* cr, double w, double h) {
    Rng rng(909);
    drawConifer(cr, rng, w * 0.42, h * 0.44, w * 0.36);
    drawConifer(cr, rng, w * 0.74, h * 0.74, w * 0.2);
}

// A rock formation of faceted boulders: each boulder is a fan of triangles around a peak that
// leans toward the light, each facet shaded by how it faces the light.
void drawBoulder(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, Rgb tone) {
    auto rim = blobOutline(rng, cx, cy, rx, ry, rng.irange(7, 10), 0.16);
    double r = std::min(rx, ry);
    // Braced initialisers are evaluated left to right, so the random draw for x comes before the
    // one for y and the picture stays repeatable.
    Point peak{cx - r * 0.18 + rng.range(-0.1, 0.1) * r, cy - r * 0.2 + rng.range(-0.1, 0.1) * r};
    std::size_t n = rim.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point &a = rim[i], &b = rim[(i + 1) % n];
        double mx = (a.x + b.x) / 2 - peak.x, my = (a.y + b.y) / 2 - peak.y;
        // The small term keeps the division below defined if the edge's midpoint falls on the
        // peak.
        double len = std::hypot(mx, my) + 1e-6;
        // This is the cosine between the facet's outward direction and the top left: 1 facing the
        // light, -1 facing away. The factor f then runs from 1.2 down to 0.36, before a jitter of
        // 0.06 either way.
        double lit = (-mx - my) / (len * std::sqrt(2.0));  // facing the top-left light
        double f = 0.78 + 0.42 * lit + rng.range(-0.06, 0.06);
        cairo_move_to(cr, peak.x, peak.y);
        cairo_line_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_close_path(cr);
        setColour(cr, scale(tone, f));
        cairo_fill_preserve(cr);
        // A thin line in nearly the facet's own colour covers the fine gaps that antialiasing
        // leaves between neighbouring triangles.
        setColour(cr, scale(tone, f * 0.8), 0.8);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    for (auto& p : rim) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    setColour(cr, rgb255(30, 28, 26));
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// One rock picture: the size is that of the whole image in pixels, and the boulder count includes
// the main one in the middle.
struct RockSpec {
    const char* name;
    int width, height;
    std::uint64_t seed;
    int boulders;
};

void drawRocks(cairo_t* cr, const RockSpec& spec, double w, double h) {
    Rng rng(spec.seed);
    Rgb tone = mix(rgb255(138, 132, 122), rgb255(150, 128, 104), rng.uniform() * 0.6);
    struct B { double x, y, rx, ry; };
    std::vector<B> bs;
    // The main boulder fills the middle; the others sit around its rim, so the formation fills
    // its picture (the picture's rectangle is its physical outline).
    bs.push_back({w * 0.5, h * 0.5, w * 0.36, h * 0.36});
    for (int i = 1; i < spec.boulders; ++i) {
        // The main boulder is not counted in the division: with 4 boulders the other three stand
        // 120 degrees apart, each jittered by up to 0.4 radians. With a single boulder the loop
        // does not run, so nothing is divided by zero.
        double a = 2 * kPi * i / (spec.boulders - 1) + rng.range(-0.4, 0.4);
        double r = std::min(w, h) * rng.range(0.2, 0.27);
        // std::clamp needs a low bound no greater than the high one. As r is at most 0.27 of the
        // shorter side, that holds for sides of 9 pixels or more.
        double x = std::clamp(w * 0.5 + std::cos(a) * w * 0.3, r + 2, w - r - 2);
        double y = std::clamp(h * 0.5 + std::sin(a) * h * 0.3, r + 2, h - r - 2);
        bs.push_back({x, y, r, r * rng.range(0.75, 1.0)});
    }
    // Small ones behind, the big boulder in front.
    for (int i = int(bs.size()) - 1; i >= 0; --i) drawBoulder(cr, rng, bs[i].x, bs[i].y, bs[i].rx, bs[i].ry, tone);
    for (int i = 0; i < 10; ++i) {
        double x = rng.range(6, w - 6), y = rng.range(6, h - 6);
        circle(cr, x, y, rng.range(1.2, 2.8));
        setColour(cr, shade(tone, rng.range(0.6, 1.2)));
        cairo_fill(cr);
    }
}

void drawWater(Image& image) {
    int w = image.width(), h = image.height();
    Noise edge(606, 6, 0), ripple(607);
    double cx = w / 2.0, cy = h / 2.0, rx = w / 2.0 - 3, ry = h / 2.0 - 3;
    shadePixels(image, 0, 0, w, h, [&](double x, double y) {
        // Scaled so that the ellipse's edge lies at distance 1, with 3 pixels left free on each
        // side of the image.
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        double a = std::atan2(dy, dx);
        // The angle is mapped to 0..6 along the noise. At the left of the pool atan2 jumps from pi
        // to -pi, so both ends of that range must give the same value or the shore shows a step
        // there. If you change the 6, check that seam.
        double rim = 0.9 + 0.1 * (edge.fbm((a + kPi) / (2 * kPi) * 6, 0.5, 3) - 0.5) * 2;
        double d = std::sqrt(dx * dx + dy * dy) / rim;
        if (d > 1) return Rgba{};
        // The edges are given high to low, so the result grows inwards: 0 at the shore, 1 from d =
        // 0.35 to the middle.
        double depth = smoothstep(1.0, 0.35, d);
        Rgb c = mix(rgb255(74, 138, 170), rgb255(26, 70, 122), depth);
        double rp = ripple.fbm(x / 26.0, y / 12.0, 3);
        // The sine repeats about every 18 pixels down the picture, and the noise bends its bands.
        // Only crests above 0.8 are brightened in the next step, which leaves thin glints.
        double wave = std::sin((y + rp * 30) * 0.35) * 0.5 + 0.5;
        c = mix(c, rgb255(170, 215, 235), 0.28 * smoothstep(0.8, 1.0, wave) * (1 - depth * 0.5));
        // The mud starts at 0.86 and the fade to transparent only at 0.93, so a band of shore
        // shows at full strength before the edge.
        c = mix(c, rgb255(200, 196, 170), 0.5 * smoothstep(0.86, 1.0, d));  // muddy shore line
        double alpha = smoothstep(1.0, 0.93, d);
        return Rgba{c.r, c.g, c.b, alpha};
    });
}

const RockSpec kRocks[] = {
    {"Rocks1.png", 110, 100, 11, 3},
    {"Rocks2.png", 130, 110, 22, 4},
    {"Rocks3.png", 150, 130, 33, 5},
    {"Rocks4.png", 100, 100, 44, 2},
    {"Rocks5.png", 130, 90, 55, 4},
};

}  // namespace

void addTerrainJobs(JobList& jobs) {
    addGroundJobs(jobs);
    addOreJobs(jobs);
    jobs.push_back({"Trees", 2, [](Output& out) {
                        Image image(140, 140);
                        withShadow(image.cr(), 4, 5, 3, 0.4, 140, 140, [&] { drawTrees(image.cr(), 134, 134); });
                        out.picture("Trees.png", image);
                    }});
    jobs.push_back({"Trees2", 2, [](Output& out) {
                        Image image(130, 130);
                        withShadow(image.cr(), 4, 5, 3, 0.4, 130, 130, [&] { drawTrees2(image.cr(), 124, 124); });
                        out.picture("Trees2.png", image);
                    }});
    // The loop variable must stay a reference: the job captures it by reference, and what it then
    // refers to is the element of kRocks, which lives as long as the program.
    for (const auto& spec : kRocks)
        jobs.push_back({spec.name, 2, [&spec](Output& out) {
                            Image image(spec.width, spec.height);
                            withShadow(image.cr(), 3, 4, 2, 0.45, spec.width, spec.height,
                                       [&] { drawRocks(image.cr(), spec, spec.width - 4, spec.height - 5); });
                            out.picture(spec.name, image);
                        }});
    jobs.push_back({"Water1", 3, [](Output& out) {
                        Image image(200, 180);
                        drawWater(image);
                        out.picture("Water1.png", image);
                    }});
}

}  // namespace assetgen
