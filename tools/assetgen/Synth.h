// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The little synthesiser behind the sounds: noise, oscillators, filters, envelopes and a
// reverb, on buffers of float samples at 44.1 kHz.
#include <cstdint>
#include <vector>

#include "Rng.h"

namespace assetgen {

constexpr int kRate = 44100;
using Samples = std::vector<float>;

inline int samplesFor(double seconds) { return int(seconds * kRate + 0.5); }

// Second-order filter (the usual "cookbook" biquad).
class Biquad {
public:
    static Biquad lowPass(double freq, double q = 0.707);
    static Biquad highPass(double freq, double q = 0.707);
    static Biquad bandPass(double freq, double q);
    float process(float x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A low-pass whose cutoff may change every sample (two cascaded one-pole sections).
class SweptLowPass {
public:
    float process(float x, double cutoff);

private:
    double s1_ = 0, s2_ = 0;
};

// Band-limited sawtooth (polyBLEP), phase kept between calls.
class Saw {
public:
    float next(double freq);

private:
    double phase_ = 0;
};

Samples whiteNoise(int count, std::uint64_t seed);
void filter(Samples& s, Biquad f);
// Adds `src` scaled by `gain` into `dst` from sample `at`; with `wrap` the overflow goes round
// to the start (for seamless loops), otherwise it is dropped.
void mixInto(Samples& dst, const Samples& src, int at, double gain, bool wrap = false);
// Small hall reverb (Schroeder: four combs, two all-passes). `decay` in seconds (RT60-ish).
Samples reverb(const Samples& dry, double decay, double damping, std::uint64_t seed);
// Scales so that the peak is `peak`, after a soft saturation of `drive` (0 = none).
void normalise(Samples& s, double peak, double drive = 0);
void fadeOut(Samples& s, double seconds);

}  // namespace assetgen
