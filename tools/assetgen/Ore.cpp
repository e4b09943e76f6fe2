// SPDX-License-Identifier: GPL-3.0-or-later
// The ore deposit: four frames of 300 x 300, from a rich field of blue crystals (frame 1) to a
// few last shards (frame 4).
#include <algorithm>
#include <cmath>
#include <vector>

#include "Jobs.h"
#include "Noise.h"
#include "Rng.h"

namespace assetgen {

namespace {

// Draws the ore sprite sheet as one job. drawOre fills the sheet in two passes, a noise-edged
// ground stain computed per pixel and then the crystals painted over it with cairo.
// crystalClusters builds a single list from a fixed seed, and each frame draws a shorter front
// part of that list, so crystals keep their places from frame to frame and only drop out.
struct Crystal {
    double x, y, length, width, angle;
};

// Clusters of prisms growing out of a common root, the clusters nearest the centre first, so
// that a shrinking deposit keeps its heart.
std::vector<std::vector<Crystal>> crystalClusters() {
    // The order of the draws from this generator is part of the picture: one draw added or moved
    // changes every crystal that follows it.
    Rng rng(5151);
    std::vector<std::pair<double, double>> roots;
    // Places roots by trial and rejection. The attempt limit ends the loop even if 13 roots do not
    // fit, so callers must accept a shorter list.
    for (int attempt = 0; attempt < 5000 && roots.size() < 13; ++attempt) {
        // The square root spreads roots evenly over the disc instead of crowding the centre: a
        // uniform value of 0.25 gives d = 52, half the radius, and that circle holds a quarter of
        // the area.
        double a = rng.range(0, 2 * kPi), d = 104 * std::sqrt(rng.uniform());
        double x = 150 + d * std::cos(a), y = 150 + d * std::sin(a);
        bool crowded = false;
        for (auto& r : roots) crowded |= std::hypot(r.first - x, r.second - y) < 46;
        if (!crowded) roots.push_back({x, y});
    }
    // Sorting must come before the clusters are built, because both the size bonus and the frame
    // counts in drawOre go by index.
    std::sort(roots.begin(), roots.end(), [](auto& a, auto& b) {
        return std::hypot(a.first - 150, a.second - 150) < std::hypot(b.first - 150, b.second - 150);
    });
    std::vector<std::vector<Crystal>> clusters;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        double big = i < 4 ? 1.25 : 1.0;
        std::vector<Crystal> cluster;
        int n = rng.irange(5, 7);
        double base = rng.range(0, 2 * kPi);
        for (int k = 0; k < n; ++k) {
            // Even spacing around the root plus a jitter: six prisms stand 60 degrees apart, each
            // turned by up to 20 degrees either way.
            double a = base + k * 2 * kPi / n + rng.range(-0.35, 0.35);
            double len = rng.range(20, 36) * big, wid = rng.range(9, 13) * big;
            // The prism points along (sin a, -cos a), matching the tip at negative y in
            // drawCrystal. Moving the centre out by 0.4 of the length leaves the base 0.1 of the
            // length behind the root, so the prisms of a cluster overlap there.
            cluster.push_back({roots[i].first + std::sin(a) * len * 0.4, roots[i].second - std::cos(a) * len * 0.4,
                               len, wid, a});
        }
        // The tall centre prism, standing nearly upright, is drawn last.
        cluster.push_back({roots[i].first, roots[i].second, rng.range(16, 22) * big, rng.range(13, 17) * big,
                           rng.range(0, 2 * kPi)});
        clusters.push_back(cluster);
    }
    return clusters;
}

void drawCrystal(cairo_t* cr, const Crystal& c) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, c.angle);
    double hw = c.width / 2, hl = c.length / 2;
    // Glow.
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, hl * 1.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.35, 0.8, 1.0, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.35, 0.8, 1.0, 0);
    cairo_set_source(cr, glow);
    circle(cr, 0, 0, hl * 1.5);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours can be dropped at once.
    cairo_pattern_destroy(glow);
    // A hexagonal prism lying along its axis, pointed at the tip: lit facet, top facet, dark facet.
    const double px[] = {0, hw, hw, 0, -hw, -hw};
    // With length 20, hl is 10: the tip lies at -10, the shoulders at -5.5 and the base at 10.
    const double py[] = {-hl, -hl * 0.55, hl, hl, hl, -hl * 0.55};
    // The three facets meet along x = -0.3 hw and x = 0.35 hw, with the ridge tops at -0.45 hl.
    // Those numbers recur in neighbouring facets and must change together, or gaps open between
    // them.
    cairo_move_to(cr, px[0], py[0]);
    cairo_line_to(cr, -hw, py[5]);
    cairo_line_to(cr, -hw, hl);
    cairo_line_to(cr, -hw * 0.3, hl);
    cairo_line_to(cr, -hw * 0.3, -hl * 0.45);
    cairo_close_path(cr);
    setColour(cr, rgb255(150, 220, 255));
    cairo_fill(cr);
    cairo_move_to(cr, px[0], py[0]);
    cairo_line_to(cr, -hw * 0.3, -hl * 0.45);
    cairo_line_to(cr, -hw * 0.3, hl);
    cairo_line_to(cr, hw * 0.35, hl);
    cairo_line_to(cr, hw * 0.35, -hl * 0.45);
    cairo_close_path(cr);
    setColour(cr, rgb255(70, 160, 245));
    cairo_fill(cr);
    cairo_move_to(cr, px[0], py[0]);
    cairo_line_to(cr, hw * 0.35, -hl * 0.45);
    cairo_line_to(cr, hw * 0.35, hl);
    cairo_line_to(cr, hw, hl);
    cairo_line_to(cr, hw, py[1]);
    cairo_close_path(cr);
    setColour(cr, rgb255(24, 80, 186));
    cairo_fill(cr);
    cairo_new_path(cr);
    // On an empty path the first cairo_line_to acts as a move, so the loop needs no special first
    // point.
    for (int i = 0; i < 6; ++i) cairo_line_to(cr, px[i], py[i]);
    cairo_close_path(cr);
    setColour(cr, rgb255(8, 30, 80));
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Sparkle on the tip.
    circle(cr, -hw * 0.3, -hl * 0.5, 1.3);
    setColour(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawOre(Image& image, const SheetLayout& layout) {
    // Clusters kept in each frame; this table and stain are indexed by frame and need one entry
    // for each.
    const int counts[] = {13, 9, 5, 2};
    const double stain[] = {135, 112, 86, 60};
    Noise noise(5252);
    shadeFrames(image, layout, [&](int i, double x, double y, double, double) {
        double dx = x - 150, dy = y - 150, d = std::hypot(dx, dy);
        double n = noise.fbm(x / 40, y / 40, 4);
        // Noise moves the rim between 0.85 and 1.2 times the radius, so the last frame's 60 varies
        // from 51 to 72.
        double edge = stain[i] * (0.85 + 0.35 * n);
        // The larger edge is passed first so that opacity grows towards the centre, up to 0.75.
        double a = smoothstep(edge, edge * 0.7, d) * 0.75;
        Rgb c = mix(rgb255(70, 78, 96), rgb255(40, 60, 100), n);
        return Rgba{c.r, c.g, c.b, a};
    });
    auto clusters = crystalClusters();
    drawFrames(image, layout, [&](cairo_t* cr, int i, double, double) {
        // Runs backwards so that the central clusters are painted last and lie on top. The min
        // covers a list with fewer roots than the frame asks for.
        for (int k = std::min(counts[i], int(clusters.size())) - 1; k >= 0; --k)
            for (const auto& c : clusters[k]) drawCrystal(cr, c);
    });
}

}  // namespace

void addOreJobs(JobList& jobs) {
    jobs.push_back({"spriteOre", 6, [](Output& out) {
                        SheetLayout layout = sheetLayout(300, 300, 4, 2);
                        Image image(layout.width(), layout.height());
                        drawOre(image, layout);
                        out.sheet("spriteOre.png", image, layout);
                    }});
}

}  // namespace assetgen
