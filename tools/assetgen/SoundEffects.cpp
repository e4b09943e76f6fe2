// SPDX-License-Identifier: GPL-3.0-or-later
// The eight sound effects, built from noise bursts, filtered noise, pitched sweeps and a reverb.
#include <cmath>

#include "Jobs.h"
#include "Mp3.h"
#include "Synth.h"

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Exponential decay with a short linear attack.
void envelope(Samples& s, double attack, double tau, double delay = 0) {
    // The gain is zero until delay has passed, climbs to 1 over attack seconds, then falls to
    // about 37% for every further tau. With attack 0.002 and tau 0.5 it is 0.5 at 1 ms and about
    // 0.37 at 502 ms. An attack of zero goes straight to the decay, so there is no division by it.
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate - delay;
        double e = t < 0 ? 0 : (t < attack ? t / attack : std::exp(-(t - attack) / tau));
        s[i] *= float(e);
    }
}

// The noise is filtered before the envelope is applied, so the filter's own settling is shaped by
// the same attack and decay.
Samples noiseBurst(double seconds, std::uint64_t seed, double attack, double tau, Biquad shape) {
    Samples s = whiteNoise(samplesFor(seconds), seed);
    filter(s, shape);
    envelope(s, attack, tau);
    return s;
}

// A falling sine "thump": frequency glides from f0 toward f1.
Samples thump(double seconds, double f0, double f1, double glide, double tau) {
    Samples s(std::size_t(samplesFor(seconds)));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The gap to f1 shrinks by a factor of e every glide seconds: going from 160 to 60 Hz with
        // a glide of 0.02, the pitch is about 97 Hz after 20 ms.
        double f = f1 + (f0 - f1) * std::exp(-t / glide);
        // Phase is summed step by step because the frequency changes at every sample; working out
        // sin(2 pi f t) directly from the current f would bend the pitch away from f.
        phase += kTwoPi * f / kRate;
        s[i] = float(std::sin(phase) * std::exp(-t / tau) * std::min(1.0, t / 0.002));
    }
    return s;
}

// Sparse crackle of debris: tiny band-passed clicks thinning out over time.
Samples crackle(double seconds, std::uint64_t seed, double density, double tau) {
    Rng rng(seed);
    Samples s(std::size_t(samplesFor(seconds)), 0.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // Dividing by kRate turns density into a chance per sample, so 900 means roughly 900
        // clicks a second at the start and about 330 after tau seconds. The amplitude is drawn
        // only on a hit, so changing density or tau also changes the random values that later
        // clicks receive.
        if (rng.uniform() < density / kRate * std::exp(-t / tau)) s[i] = float(rng.signedUnit());
    }
    // Until here each click is a single non-zero sample; the band-pass gives it a short ring and a
    // pitch.
    filter(s, Biquad::bandPass(2600, 1.2));
    return s;
}

// The dry signal stays at full level and the tail is added on top. reverb returns as many samples
// as it is given, so the tail is cut where the dry buffer ends, and callers leave quiet room after
// the last hit for it to ring out.
Samples withReverb(const Samples& dry, double wet, double decay, double damping, std::uint64_t seed) {
    Samples tail = reverb(dry, decay, damping, seed);
    Samples out = dry;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += float(tail[i] * wet);
    return out;
}

// Each shot is a bright crack, a duller body and a low thump, with seeds that depend on k so that
// no two shots share their noise. The last echo ends at 0.93 + 0.19 + 0.5 = 1.62 s, which leaves
// the rest of the 2.4 s to the reverb.
Samples rifleShots() {
    double length = 2.4;
    Samples mix(std::size_t(samplesFor(length)), 0.0f);
    const double times[] = {0.04, 0.52, 0.93};
    for (int k = 0; k < 3; ++k) {
        Samples shot(std::size_t(samplesFor(0.5)), 0.0f);
        mixInto(shot, noiseBurst(0.08, 10 + k, 0.0005, 0.006, Biquad::highPass(2500)), 0, 1.0);
        mixInto(shot, noiseBurst(0.3, 20 + k, 0.001, 0.035, Biquad::lowPass(1800)), 0, 0.8);
        mixInto(shot, thump(0.3, 160, 60, 0.02, 0.05), 0, 0.55);
        int at = samplesFor(times[k]);
        // Later shots are slightly quieter, with gains of 1.0, 0.92 and 0.84.
        mixInto(mix, shot, at, 1.0 - 0.08 * k);
        // Slap-back from a far wall.
        Samples echo = shot;
        filter(echo, Biquad::lowPass(1200));
        mixInto(mix, echo, at + samplesFor(0.19), 0.28);
    }
    Samples out = withReverb(mix, 0.45, 1.4, 0.45, 31);
    normalise(out, 0.8, 0.6);
    fadeOut(out, 0.3);
    return out;
}

Samples howitzer() {
    double length = 2.6;
    Samples s(std::size_t(samplesFor(length)), 0.0f);
    mixInto(s, thump(length, 95, 32, 0.09, 0.45), 0, 1.0);
    // Layer gains matter only relative to one another and may push the sum past 1; normalise later
    // squashes the mix and scales it to its final peak.
    mixInto(s, noiseBurst(length, 41, 0.002, 0.5, Biquad::lowPass(420)), 0, 1.6);
    mixInto(s, noiseBurst(0.2, 42, 0.0005, 0.014, Biquad::highPass(1800)), 0, 0.7);
    Samples rumble = noiseBurst(length, 43, 0.05, 1.0, Biquad::lowPass(110));
    mixInto(s, rumble, samplesFor(0.05), 2.4);
    Samples out = withReverb(s, 0.35, 1.8, 0.6, 44);
    normalise(out, 0.8, 1.2);
    fadeOut(out, 0.4);
    return out;
}

// Layers a low-passed boom, a sub-bass thump, a short crack, debris and a slow rumble, and leaves
// reverb and level to the caller. It uses the four seeds from seed to seed + 3, so bodies mixed
// together need bases at least four apart to differ in every layer, as 61 and 65 do in explosion6.
Samples explosionBody(double length, std::uint64_t seed, double lowCut, double boomTau, double subFreq, double crackles) {
    Samples s(std::size_t(samplesFor(length)), 0.0f);
    mixInto(s, noiseBurst(length, seed, 0.004, boomTau, Biquad::lowPass(lowCut)), 0, 1.6);
    // The thump starts at 1.8 times its resting pitch: a subFreq of 34 glides from about 61 Hz
    // down to 34.
    mixInto(s, thump(length, subFreq * 1.8, subFreq, 0.12, boomTau * 0.9), 0, 0.9);
    mixInto(s, noiseBurst(0.25, seed + 1, 0.0008, 0.02, Biquad::highPass(1500)), 0, 0.5);
    mixInto(s, crackle(length, seed + 2, crackles, 0.5), samplesFor(0.08), 1.2);
    mixInto(s, noiseBurst(length, seed + 3, 0.1, 1.1, Biquad::lowPass(90)), samplesFor(0.03), 2.0);
    return s;
}

Samples heavyExplosion() {
    // Of the explosionBody calls here, this one has the slowest boom decay and the lowest sub
    // frequency, which makes it the weightiest.
    Samples s = explosionBody(3.2, 51, 700, 0.65, 34, 900);
    Samples out = withReverb(s, 0.4, 2.2, 0.6, 55);
    normalise(out, 0.8, 1.5);
    fadeOut(out, 0.6);
    return out;
}

Samples explosion6() {
    // A sharp first blast and a second, deeper one a moment later, with more mid-range grit.
    Samples s = explosionBody(2.8, 61, 1400, 0.4, 48, 1600);
    // This body is shorter than the first so that it still fits after its delay: 0.14 + 2.6 = 2.74
    // s of 2.8.
    Samples second = explosionBody(2.6, 65, 600, 0.55, 36, 600);
    mixInto(s, second, samplesFor(0.14), 0.9);
    Samples grit = noiseBurst(1.0, 68, 0.003, 0.18, Biquad::bandPass(650, 0.9));
    mixInto(s, grit, 0, 1.2);
    Samples out = withReverb(s, 0.38, 1.9, 0.55, 69);
    normalise(out, 0.8, 1.4);
    fadeOut(out, 0.5);
    return out;
}

Samples blast() {
    // A rocket's rising whoosh, then the burst.
    double whoosh = 0.42, length = 2.6;
    Samples s(std::size_t(samplesFor(length)), 0.0f);
    Samples air = whiteNoise(samplesFor(whoosh), 71);
    SweptLowPass lp;
    for (std::size_t i = 0; i < air.size(); ++i) {
        // Here t runs from 0 to 1 over the whoosh, and squaring it saves most of the rise for the
        // end. Halfway through, the cutoff is 1300 Hz and the gain about 0.36; at the end they
        // reach 4000 Hz and 1.
        double t = double(i) / kRate / whoosh;
        air[i] = lp.process(air[i], 400 + 3600 * t * t) * float(0.15 + 0.85 * t * t);
    }
    mixInto(s, air, 0, 0.9);
    // The burst begins as the whoosh peaks, and its length is what remains of the buffer, so both
    // end together.
    mixInto(s, explosionBody(length - whoosh, 72, 1000, 0.45, 42, 1200), samplesFor(whoosh), 1.0);
    Samples out = withReverb(s, 0.38, 1.8, 0.55, 79);
    normalise(out, 0.8, 1.3);
    fadeOut(out, 0.45);
    return out;
}

// A metal click: an impulse ringing through a few narrow resonances.
Samples metalClick(std::uint64_t seed, const double (&modes)[3], double tau) {
    Samples s = noiseBurst(0.12, seed, 0.0002, 0.0015, Biquad::highPass(800));
    Samples out(s.size(), 0.0f);
    for (double f : modes) {
        // Every mode filters its own copy of the burst. Running the narrow bands one after another
        // would leave almost nothing, since each would reject the others' frequencies.
        Samples ring = s;
        filter(ring, Biquad::bandPass(f, 18));
        envelope(ring, 0.0001, tau);
        mixInto(out, ring, 0, 3.0);
    }
    // Some of the unfiltered burst is kept for the initial tick, which the resonances alone would
    // soften.
    mixInto(out, s, 0, 0.6);
    return out;
}

Samples gunCock() {
    Samples s(std::size_t(samplesFor(0.75)), 0.0f);
    const double back[3] = {2400, 4100, 6300}, forward[3] = {1750, 3300, 5200};
    // Timeline: the backward click at 0.03 s, the slide from 0.07 to 0.23 s, then the forward
    // click at 0.3 s with a small thump under it for weight.
    mixInto(s, metalClick(81, back, 0.025), samplesFor(0.03), 0.8);
    Samples slide = noiseBurst(0.16, 82, 0.03, 0.06, Biquad::bandPass(3200, 2));
    mixInto(s, slide, samplesFor(0.07), 0.25);
    mixInto(s, metalClick(83, forward, 0.035), samplesFor(0.3), 1.0);
    mixInto(s, thump(0.1, 220, 120, 0.02, 0.02), samplesFor(0.3), 0.3);
    Samples out = withReverb(s, 0.18, 0.35, 0.3, 84);
    normalise(out, 0.85);
    fadeOut(out, 0.1);
    return out;
}

Samples beamStart() {
    // Two detuned saws and a sine gliding up, the filter opening and the vibrato deepening.
    double length = 1.7, rise = 1.25;
    Samples s(std::size_t(samplesFor(length)), 0.0f);
    Saw a, b;
    SweptLowPass lp;
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate, u = std::min(1.0, t / rise);
        // Smoothstep eases both ends of the rise, and the power makes equal steps sound like equal
        // intervals: halfway, the pitch is the geometric mean of 170 and 1450, about 497 Hz.
        double f = 170 * std::pow(1450.0 / 170, u * u * (3 - 2 * u));
        f *= 1 + 0.012 * u * std::sin(kTwoPi * 6.5 * t);
        phase += kTwoPi * f / kRate;
        // The 0.7% detune makes the saws beat, slowly at first (about 1.2 Hz at 170 Hz) and faster
        // as the pitch climbs (about 10 Hz at 1450 Hz).
        double v = 0.45 * a.next(f) + 0.45 * b.next(f * 1.007) + 0.5 * std::sin(phase);
        v = lp.process(float(v), 600 + 7000 * u);
        // The final ramp starts at 1.35 s, after the rise has finished at 1.25 s, so the top pitch
        // is held briefly before it fades.
        double env = std::min(1.0, t / 0.08) * (t > length - 0.35 ? (length - t) / 0.35 : 1.0);
        s[i] = float(v * env);
    }
    Samples out = withReverb(s, 0.3, 1.0, 0.4, 91);
    normalise(out, 0.8);
    return out;
}

Samples explosion() {
    Samples s = explosionBody(2.6, 101, 1100, 0.45, 44, 1100);
    Samples out = withReverb(s, 0.36, 1.7, 0.55, 105);
    normalise(out, 0.8, 1.3);
    fadeOut(out, 0.45);
    return out;
}

void soundJob(JobList& jobs, const std::string& name, Samples (*make)()) {
    // The sound is synthesised when the job runs, not when it is queued, so the lambda keeps its
    // own copy of name; a reference could be dangling by then. The duration passed on is in
    // milliseconds, taken from the sample count.
    jobs.push_back({name, 12, [name, make](Output& out) {
                        Samples s = make();
                        out.sound(name, encodeMono(s, 96), int(std::lround(s.size() * 1000.0 / kRate)));
                    }});
}

}  // namespace

void addSoundJobs(JobList& jobs) {
    soundJob(jobs, "gunshots_x3_rifle_exterior.mp3", rifleShots);
    soundJob(jobs, "howitzer_cannon.mp3", howitzer);
    soundJob(jobs, "heavy_explosion.mp3", heavyExplosion);
    soundJob(jobs, "explosion_6.mp3", explosion6);
    soundJob(jobs, "blast_5.mp3", blast);
    soundJob(jobs, "gun_cock.mp3", gunCock);
    soundJob(jobs, "beam_start.mp3", beamStart);
    soundJob(jobs, "explosion.mp3", explosion);
    // Music jobs are queued from here as well, so a caller that also called addMusicJobs would
    // queue them twice.
    addMusicJobs(jobs);
}

}  // namespace assetgen
