// SPDX-License-Identifier: GPL-3.0-or-later
// The two ground tiles, 854 x 854. The maps lay them in a grid with every other column turned
// by 180 degrees, so a tile must continue into itself left-right and top-bottom, and its left
// and right edges must also read the same turned upside down. Near the left and right edges the
// texture is therefore blended into a point-symmetric version of itself.
#include <cmath>
#include <vector>

#include "Jobs.h"
#include "Noise.h"
#include "Rng.h"

namespace assetgen {

namespace {

constexpr int kTile = 854;
constexpr double kBand = 190;  // width of the symmetric blend at the left and right edges

// Weight of the tile's own texture at x: 0 at the left and right edges, 1 inside the band.
double ownWeight(double x) { return smoothstep(0, kBand, std::min(x, kTile - x)); }

// A noise field of the tile: wraps, and near the side edges becomes symmetric under the half turn.
class TileField {
public:
    TileField(std::uint64_t seed, int cells, int octaves, double gain = 0.5)
        : noise_(seed, cells, cells), cells_(cells), octaves_(octaves), gain_(gain) {}

    double at(double x, double y) const {
        double own = raw(x, y) - 0.5;
        double w = ownWeight(x);
        if (w >= 1) return 0.5 + own;
        double turned = raw(kTile - x, kTile - y) - 0.5;
        double sym = (own + turned) / std::sqrt(2.0);
        // Keep the spread of values the same across the blend (own and sym correlate by 1/sqrt 2).
        double norm = std::sqrt(w * w + (1 - w) * (1 - w) + 2 * w * (1 - w) / std::sqrt(2.0));
        return 0.5 + (w * own + (1 - w) * sym) / norm;
    }

private:
    double raw(double x, double y) const {
        double s = double(cells_) / kTile;
        return noise_.fbm(x * s, y * s, octaves_, gain_);
    }
    Noise noise_;
    int cells_, octaves_;
    double gain_;
};

// A smooth field sampled every other pixel and read back bilinearly: four times fewer noise
// evaluations. The grid (even pixel edges 0..854) maps onto itself under the half turn and
// the wrap, so the sampled field keeps both properties.
class SampledField {
public:
    explicit SampledField(const TileField& field) : n_(kTile / kStep + 1), values_(std::size_t(n_) * n_) {
        for (int j = 0; j < n_; ++j)
            for (int i = 0; i < n_; ++i) values_[std::size_t(j) * n_ + i] = field.at(i * kStep, j * kStep);
    }
    double at(double x, double y) const {
        double gx = x / kStep, gy = y / kStep;
        int i = std::min(int(gx), n_ - 2), j = std::min(int(gy), n_ - 2);
        double tx = gx - i, ty = gy - j;
        auto v = [&](int a, int b) { return values_[std::size_t(b) * n_ + a]; };
        return (v(i, j) * (1 - tx) + v(i + 1, j) * tx) * (1 - ty) + (v(i, j + 1) * (1 - tx) + v(i + 1, j + 1) * tx) * ty;
    }

private:
    static constexpr int kStep = 2;
    int n_;
    std::vector<double> values_;
};

// Stretches fbm's narrow spread (values bunch near 0.5) to roughly 0..1.
double spread(double v, double k = 3.2) { return clamp01(0.5 + (v - 0.5) * k); }

struct GroundFields {
    SampledField large, mid;
    TileField grain;
};

Rgba earthAt(const GroundFields& f, double x, double y) {
    double g = spread(f.large.at(x, y)), m = spread(f.mid.at(x, y)), d = spread(f.grain.at(x, y), 2.0);
    Rgb earth = mix(rgb255(122, 100, 70), rgb255(100, 84, 60), m);
    Rgb grass = mix(rgb255(104, 112, 60), rgb255(84, 100, 50), m);
    Rgb c = mix(earth, grass, smoothstep(0.46, 0.68, g * 0.8 + m * 0.2));
    c = mix(c, rgb255(88, 72, 52), 0.3 * smoothstep(0.2, 0.0, g));  // damp hollows
    double speck = hashUnit(11, std::int64_t(x), std::int64_t(y)) - 0.5;
    c = scale(c, 0.9 + 0.16 * (d - 0.5) + 0.07 * speck);
    return {c.r, c.g, c.b, 1};
}

Rgba snowAt(const GroundFields& f, double x, double y) {
    double s = spread(f.large.at(x, y)), m = spread(f.mid.at(x, y)), d = spread(f.grain.at(x, y), 2.0);
    Rgb c = mix(rgb255(244, 246, 250), rgb255(204, 214, 230), smoothstep(0.3, 1.0, s * 0.7 + m * 0.3));
    c = mix(c, rgb255(186, 210, 230), 0.6 * smoothstep(0.82, 0.95, m * 0.6 + s * 0.4));  // frozen puddles
    double speck = hashUnit(12, std::int64_t(x), std::int64_t(y)) - 0.5;
    c = scale(c, 0.97 + 0.06 * (d - 0.5) + 0.025 * speck);
    return {c.r, c.g, c.b, 1};
}

// Draws `detail` at p, wrapped across the edges, and, near the side edges, also half-turned at
// the mirrored point, so that the details obey the same symmetry as the texture.
void placeDetail(cairo_t* cr, double x, double y, double radius, const std::function<void()>& detail) {
    auto drawAt = [&](double px, double py, double turn) {
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy) {
                double qx = px + ox * kTile, qy = py + oy * kTile;
                if (qx < -radius || qx > kTile + radius || qy < -radius || qy > kTile + radius) continue;
                cairo_save(cr);
                cairo_translate(cr, qx, qy);
                cairo_rotate(cr, turn);
                detail();
                cairo_restore(cr);
            }
    };
    drawAt(x, y, 0);
    if (std::min(x, kTile - x) < kBand + radius) drawAt(kTile - x, kTile - y, kPi);
}

void drawStone(cairo_t* cr, Rng& rng, Rgb tone) {
    double rx = rng.range(2, 6), ry = rx * rng.range(0.6, 1.0);
    cairo_save(cr);
    cairo_rotate(cr, rng.range(0, kPi));
    cairo_scale(cr, rx, ry);
    circle(cr, 0.25, 0.35, 1.05);
    setColour(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    circle(cr, 0, 0, 1);
    cairo_pattern_t* p = cairo_pattern_create_radial(-0.35, -0.35, 0.1, 0, 0, 1);
    Rgb l = shade(tone, 1.25), d = shade(tone, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void drawTuft(cairo_t* cr, Rng& rng, Rgb tone) {
    int blades = rng.irange(4, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.1);
    for (int b = 0; b < blades; ++b) {
        double a = rng.range(-kPi, kPi), len = rng.range(3, 7);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, len * std::cos(a), len * std::sin(a));
        setColour(cr, shade(tone, rng.range(0.7, 1.25)), 0.85);
        cairo_stroke(cr);
    }
}

void earthDetails(cairo_t* cr, const GroundFields& f) {
    Rng rng(2024);
    for (int i = 0; i < 130; ++i) {
        double x = rng.range(0, kTile), y = rng.range(0, kTile);
        Rng local(rng.next());
        Rgb tone = shade(rgb255(118, 108, 94), rng.range(0.75, 1.1));
        placeDetail(cr, x, y, 8, [&] {
            Rng r = local;
            drawStone(cr, r, tone);
        });
    }
    for (int i = 0; i < 900; ++i) {
        double x = rng.range(0, kTile), y = rng.range(0, kTile);
        Rng local(rng.next());
        if (spread(f.large.at(x, y)) < 0.45) continue;  // tufts grow on the grassy patches
        Rgb tone = rng.uniform() < 0.5 ? rgb255(96, 118, 52) : rgb255(138, 128, 74);
        placeDetail(cr, x, y, 8, [&] {
            Rng r = local;
            drawTuft(cr, r, tone);
        });
    }
}

void snowDetails(cairo_t* cr) {
    Rng rng(3033);
    for (int i = 0; i < 50; ++i) {
        double x = rng.range(0, kTile), y = rng.range(0, kTile);
        Rng local(rng.next());
        placeDetail(cr, x, y, 8, [&] {
            Rng r = local;
            drawStone(cr, r, rgb255(118, 116, 112));
            // Snow cap on the stone.
            cairo_scale(cr, 3, 2);
            circle(cr, -0.3, -0.4, 1);
            setColour(cr, rgb255(250, 252, 255), 0.85);
            cairo_fill(cr);
        });
    }
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, kTile), y = rng.range(0, kTile);
        Rng local(rng.next());
        placeDetail(cr, x, y, 8, [&] {
            Rng r = local;
            drawTuft(cr, r, rgb255(150, 140, 110));
        });
    }
}

void drawGround(Output& out, const std::string& name, bool snow) {
    Image image(kTile, kTile);
    GroundFields fields{SampledField(TileField(snow ? 501 : 101, 3, 5)), SampledField(TileField(snow ? 502 : 102, 7, 4)),
                        TileField(snow ? 503 : 103, 40, 2)};
    shadePixels(image, 0, 0, kTile, kTile,
                [&](double x, double y) { return snow ? snowAt(fields, x, y) : earthAt(fields, x, y); });
    if (snow) snowDetails(image.cr());
    else earthDetails(image.cr(), fields);
    out.picture(name, image);
}

}  // namespace

void addGroundJobs(JobList& jobs) {
    jobs.push_back({"Ground01", 40, [](Output& out) { drawGround(out, "Ground01.png", false); }});
    jobs.push_back({"Ground02", 40, [](Output& out) { drawGround(out, "Ground02.png", true); }});
}

}  // namespace assetgen
