// SPDX-License-Identifier: GPL-3.0-or-later
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// Coefficients are divided by a0 here so that process need not do it. Gain is 1 at zero frequency.
// For this and the other two shapes, freq must lie between 0 and half of kRate and q above 0, or
// the filter becomes unstable.
Biquad Biquad::lowPass(double freq, double q) {
    Biquad f;
    double w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0_ = (1 - c) / 2 / a0;
    f.b1_ = (1 - c) / a0;
    f.b2_ = (1 - c) / 2 / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::highPass(double freq, double q) {
    Biquad f;
    double w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0_ = (1 + c) / 2 / a0;
    f.b1_ = -(1 + c) / a0;
    f.b2_ = (1 + c) / 2 / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

// Gain peaks at 1 at freq whatever q is; a higher q only narrows the band and lengthens the ring.
Biquad Biquad::bandPass(double freq, double q) {
    Biquad f;
    double w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0_ = alpha / a0;
    f.b1_ = 0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

float Biquad::process(float x) {
    // The output depends on the last two inputs and outputs, so samples must be passed in order,
    // and each signal needs its own filter.
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return float(y);
}

float SweptLowPass::process(float x, double cutoff) {
    // For a positive cutoff g stays between 0 and 1, so both stages move towards their input
    // without overshoot, even when the cutoff changes at every sample.
    double w = kTwoPi * std::min(cutoff, 18000.0) / kRate, g = w / (1 + w);  // close to 1 - exp(-w), cheaper
    s1_ += g * (x - s1_);
    s2_ += g * (s1_ - s2_);
    return float(s2_);
}

float Saw::next(double freq) {
    double dt = freq / kRate;
    phase_ += dt;
    if (phase_ >= 1) phase_ -= 1;
    double v = 2 * phase_ - 1;
    // polyBLEP correction around the wrap.
    if (phase_ < dt) {
        // At the wrap the raw saw jumps from 1 to -1. The correction pulls both sides to 0 there
        // and fades out one sample away.
        double t = phase_ / dt;
        v -= t + t - t * t - 1;
    } else if (phase_ > 1 - dt) {
        double t = (phase_ - 1) / dt;
        v -= t * t + t + t + 1;
    }
    return float(v);
}

Samples whiteNoise(int count, std::uint64_t seed) {
    Rng rng(seed);
    Samples s(std::size_t(std::max(count, 0)));
    for (auto& v : s) v = float(rng.signedUnit());
    return s;
}

// The filter is taken by value, so the caller's copy keeps its state.
void filter(Samples& s, Biquad f) {
    for (auto& v : s) v = f.process(v);
}

void mixInto(Samples& dst, const Samples& src, int at, double gain, bool wrap) {
    if (dst.empty()) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        // Without wrap, whatever runs past the end is dropped; with it, the excess continues from
        // the start. Negative positions are skipped either way, since % keeps the sign.
        long pos = long(at) + long(i);
        if (wrap) pos %= long(dst.size());
        else if (pos >= long(dst.size())) break;
        if (pos < 0) continue;
        dst[std::size_t(pos)] += float(src[i] * gain);
    }
}

Samples reverb(const Samples& dry, double decay, double damping, std::uint64_t seed) {
    Rng rng(seed);
    const double baseDelays[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    Samples wet(dry.size(), 0.0f);
    for (double base : baseDelays) {
        int d = samplesFor(base * rng.range(0.97, 1.03));
        // This gain makes the loop fall by 60 dB in decay seconds: a 0.03 s delay with a decay of
        // 1.8 gives about 0.89 per pass.
        double g = std::pow(10.0, -3.0 * (d / double(kRate)) / decay);
        std::vector<float> line(std::size_t(d), 0.0f);
        double lp = 0;
        for (std::size_t i = 0, k = 0; i < dry.size(); ++i, k = (k + 1) % std::size_t(d)) {
            float out = line[k];
            // The low-pass sits inside the loop, so highs die sooner with every pass; a damping of
            // 0 turns it off.
            lp = out * (1 - damping) + lp * damping;
            line[k] = float(dry[i] + lp * g);
            wet[i] += out * 0.25f;
        }
    }
    // Two all-pass stages in series smear the four combs' distinct echoes into a denser tail.
    for (double base : {0.005, 0.0017}) {
        int d = samplesFor(base);
        std::vector<float> line(std::size_t(d), 0.0f);
        for (std::size_t i = 0, k = 0; i < wet.size(); ++i, k = (k + 1) % std::size_t(d)) {
            float buf = line[k], in = wet[i];
            float out = -0.7f * in + buf;
            line[k] = in + 0.7f * out;
            wet[i] = out;
        }
    }
    return wet;
}

void normalise(Samples& s, double peak, double drive) {
    // The curve maps 1 to 1 and lifts quieter samples: with a drive of 1, 0.5 becomes about 0.79.
    if (drive > 0)
        for (auto& v : s) v = float(std::tanh(v * (1 + drive)) / std::tanh(1 + drive));
    double m = 0;
    for (float v : s) m = std::max(m, double(std::fabs(v)));
    // Silence has no peak to scale by, so it is left as it is.
    if (m <= 0) return;
    double k = peak / m;
    for (auto& v : s) v = float(v * k);
}

void fadeOut(Samples& s, double seconds) {
    int n = std::min<int>(samplesFor(seconds), int(s.size()));
    // Counts back from the end, so the last sample becomes exactly zero.
    for (int i = 0; i < n; ++i) s[s.size() - 1 - std::size_t(i)] *= float(i) / n;
}

}  // namespace assetgen
