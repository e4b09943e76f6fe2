// SPDX-License-Identifier: GPL-3.0-or-later
// The menu music: a martial loop in D minor at 120 beats a minute, 20 bars (40 s) - snare
// cadence, bass drum, timpani, an oom-pah bass, a string pad and a brass melody. Every tail
// that runs past the end is wrapped to the start, so the track loops without a seam.
#include <cmath>
#include <vector>

#include "Jobs.h"
#include "Mp3.h"
#include "Synth.h"

namespace assetgen {

namespace {

// Synthesises a whole piece of music from code. Small instrument functions each return a mono
// buffer for one hit, note or chord, and drums, harmony and lead place these on a shared
// StereoTrack at times given by bar and beat. music then adds reverb, levels both channels
// together and encodes the result. Reverb must follow the last instrument, and levelling must
// follow reverb, since each works on the finished mix.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kBeat = 0.5;  // seconds
constexpr int kBars = 20;
constexpr double kLength = kBars * 4 * kBeat;

// Note 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz.
double midiFreq(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct StereoTrack {
    Samples left, right;
    // The right channel takes its size from the left, which works because left is declared, and so
    // built, first.
    StereoTrack() : left(std::size_t(samplesFor(kLength)), 0.0f), right(left.size(), 0.0f) {}
    void add(const Samples& s, double time, double gain, double pan) {  // pan -1 left .. 1 right
        // Constant-power panning: the angle runs from 0 to 90 degrees, so the squares of the two
        // gains always add up to the same power. Centre gives 0.707 on each side.
        double a = (pan + 1) * kPi / 4;
        mixInto(left, s, samplesFor(time), gain * std::cos(a), true);
        mixInto(right, s, samplesFor(time), gain * std::sin(a), true);
    }
};

Samples brass(double note, double duration) {
    double f = midiFreq(note), release = 0.14, length = duration + release;
    Samples s(std::size_t(samplesFor(length)));
    Saw a, b;
    SweptLowPass lp;
    double pulsePhase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // A 35 ms rise to 1, then a decay towards 0.78. Both branches give 1 where they meet, so
        // there is no click.
        double env = t < 0.035 ? t / 0.035 : 0.78 + 0.22 * std::exp(-(t - 0.035) / 0.12);
        if (t > duration) env *= std::max(0.0, 1 - (t - duration) / release);
        // Vibrato of 0.6 percent that sets in after 0.2 s and is full at 0.5 s, so short notes
        // stay nearly plain.
        double vib = 1 + 0.006 * std::min(1.0, std::max(0.0, t - 0.2) / 0.3) * std::sin(kTwoPi * 5.5 * t);
        // The phase is summed step by step because the frequency changes; multiplying the current
        // frequency by t would make the phase jump about.
        pulsePhase += f * vib / kRate;
        double pulse = std::fmod(pulsePhase, 1.0) < 0.3 ? 1 : -1;
        double v = 0.5 * a.next(f * vib) + 0.35 * b.next(f * vib * 1.004) + 0.18 * pulse;
        // The filter opens from 2.2 to 7.2 times the note's frequency in 60 ms, then settles
        // towards 4.2 times. Tying it to f keeps the tone alike across the range.
        double cutoff = f * (2.2 + 5.0 * (t < 0.06 ? t / 0.06 : std::exp(-(t - 0.06) / 0.25) * 0.6 + 0.4));
        s[i] = float(lp.process(float(v), cutoff) * env);
    }
    return s;
}

Samples bass(double note, double duration) {
    double f = midiFreq(note), length = duration + 0.1;
    Samples s(std::size_t(samplesFor(length)));
    Saw saw;
    SweptLowPass lp;
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The last factor fades the note to zero over the extra 0.1 s, so a cut-off note does not
        // click.
        double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.35) * (t > duration ? std::max(0.0, 1 - (t - duration) / 0.1) : 1);
        phase += kTwoPi * f / kRate;
        double v = 0.6 * saw.next(f) + 0.7 * std::sin(phase);
        s[i] = float(lp.process(float(v), 300 + 900 * std::exp(-t / 0.08)) * env);
    }
    return s;
}

Samples pad(const std::vector<double>& notes, double duration) {
    double length = duration + 0.5;
    Samples s(std::size_t(samplesFor(length)), 0.0f);
    for (double n : notes) {
        // Each note has its own oscillators and filter, since these carry state from sample to
        // sample. The pair is detuned by 0.3 percent either way, which makes a slow beating.
        Saw a, b;
        SweptLowPass lp;
        double f = midiFreq(n);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / kRate;
            double env = std::min(1.0, t / 0.3) * (t > duration ? std::max(0.0, 1 - (t - duration) / 0.5) : 1);
            double v = a.next(f * 0.997) + b.next(f * 1.003);
            s[i] += float(lp.process(float(v), 1100) * env * 0.3);
        }
    }
    return s;
}

Samples snare(std::uint64_t seed) {
    Samples s = whiteNoise(samplesFor(0.3), seed);
    Biquad hp = Biquad::highPass(1400), lp = Biquad::lowPass(7500);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The buffer starts as noise and is overwritten in place, so each sample must be read
        // before its result is stored.
        double n = lp.process(hp.process(s[i])) * std::exp(-t / 0.075);
        phase += kTwoPi * (190 + 40 * std::exp(-t / 0.01)) / kRate;
        s[i] = float(n * 0.9 + std::sin(phase) * std::exp(-t / 0.025) * 0.6);
    }
    return s;
}

Samples kick() {
    Samples s(std::size_t(samplesFor(0.45)));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch falls from 124 Hz towards 44 Hz, which gives the drum its thump.
        phase += kTwoPi * (44 + 80 * std::exp(-t / 0.03)) / kRate;
        s[i] = float(std::sin(phase) * std::exp(-t / 0.22) * std::min(1.0, t / 0.001));
    }
    return s;
}

Samples timpani(double note) {
    double f = midiFreq(note);
    Samples s = whiteNoise(samplesFor(1.6), 301);
    Biquad lp = Biquad::lowPass(500);
    double p1 = 0, p2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        p1 += kTwoPi * f * (1 + 0.02 * std::exp(-t / 0.05)) / kRate;
        // A second partial about a fifth above the first, which dies away sooner and leaves the
        // plain fundamental ringing.
        p2 += kTwoPi * f * 1.504 / kRate;
        double v = std::sin(p1) * std::exp(-t / 0.7) + 0.35 * std::sin(p2) * std::exp(-t / 0.3) +
                   lp.process(s[i]) * 0.8 * std::exp(-t / 0.04);
        s[i] = float(v * std::min(1.0, t / 0.003));
    }
    return s;
}

Samples crash() {
    Samples s = whiteNoise(samplesFor(2.0), 401);
    Biquad hp = Biquad::highPass(3500), bp = Biquad::bandPass(6200, 1.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double n = hp.process(s[i]);
        s[i] = float((n * 0.7 + bp.process(s[i]) * 0.8) * std::exp(-t / 0.7) * std::min(1.0, t / 0.002));
    }
    return s;
}

// Bars count from 1 and beats from 0; length is in beats and pitch is a MIDI note number.
struct Note {
    int bar;
    double beat, length, pitch;
};

// Chords per bar: root for the bass and the pad's triad.
struct Chord {
    double root;
    std::vector<double> triad;
};

// The triads are inverted to stay between notes 58 and 70, so the pad moves by small steps instead
// of leaping with the bass.
const Chord kDm{38, {62, 65, 69}}, kC{36, {60, 64, 67}}, kBb{34, {58, 62, 65}}, kA{45, {61, 64, 69}},
    kGm{43, {62, 67, 70}};

std::vector<Chord> progression() {
    // One chord per bar: harmony indexes this list by bar, so it needs at least kBars entries. The
    // closing A major leads back to the D minor of bar 1 when the track repeats.
    return {kDm, kDm, kBb, kA, kDm, kC, kBb, kA, kDm, kC, kBb, kA, kGm, kDm, kGm, kA, kBb, kC, kDm, kA};
}

std::vector<Note> melody() {
    std::vector<Note> m;
    // Takes pairs of length and pitch for one bar. A pitch of zero or less is a rest that only
    // moves the beat on. The lengths should add up to 4, or the phrase falls short of the bar or
    // runs into the next.
    auto phrase = [&](int bar, std::initializer_list<std::pair<double, double>> notes) {
        double beat = 0;
        for (auto [len, pitch] : notes) {
            if (pitch > 0) m.push_back({bar, beat, len, pitch});
            beat += len;
        }
    };
    // The same three bars serve at 5 and 9, with different endings in bars 8 and 12. Bars 1 to 4
    // have no melody.
    for (int start : {5, 9}) {
        phrase(start, {{1.5, 74}, {0.5, 69}, {1, 74}, {1, 77}});
        phrase(start + 1, {{1.5, 76}, {0.5, 74}, {1, 72}, {1, 76}});
        phrase(start + 2, {{1.5, 74}, {0.5, 72}, {1, 70}, {1, 74}});
    }
    phrase(8, {{1, 73}, {1, 76}, {2, 69}});
    phrase(12, {{0.5, 73}, {0.5, 74}, {1, 76}, {2, 81}});
    phrase(13, {{1.5, 79}, {0.5, 77}, {1, 74}, {1, 70}});
    phrase(14, {{1.5, 69}, {0.5, 74}, {1, 77}, {1, 81}});
    phrase(15, {{1.5, 82}, {0.5, 81}, {1, 79}, {1, 74}});
    phrase(16, {{1, 76}, {1, 73}, {1, 76}, {1, 81}});
    phrase(17, {{1.5, 77}, {0.5, 74}, {1, 70}, {1, 77}});
    phrase(18, {{1.5, 79}, {0.5, 76}, {1, 72}, {1, 79}});
    phrase(19, {{1.5, 81}, {0.5, 77}, {1, 74}, {1, 81}});
    phrase(20, {{0.5, 79}, {0.5, 77}, {1, 76}, {1, 73}, {1, 69}});
    return m;
}

// For example, bar 5 beat 0 is 16 beats in, or 8 s.
double barTime(int bar, double beat) { return ((bar - 1) * 4 + beat) * kBeat; }

void drums(StereoTrack& track) {
    // March cadence on a sixteenth grid; a roll closes every fourth bar.
    const double pattern[16] = {1, 0, .45, .45, .8, 0, .45, 0, 1, 0, .45, .45, .8, .35, .35, .35};
    Samples kickHit = kick();
    // A new seed for every stroke gives each its own noise, so the quick repeats do not sound
    // mechanical.
    std::uint64_t seed = 500;
    for (int bar = 1; bar <= kBars; ++bar) {
        bool roll = bar % 4 == 0;
        for (int step = 0; step < 16; ++step) {
            double t = barTime(bar, step * 0.25);
            if (roll && step >= 12) {
                // Two strokes per sixteenth, 62.5 ms apart, growing from gain 0.28 to 0.46 over
                // the bar's last beat.
                for (int k = 0; k < 2; ++k)
                    track.add(snare(seed++), t + k * kBeat / 8, 0.28 + 0.06 * (step - 12), 0.1);
                continue;
            }
            if (pattern[step] > 0) track.add(snare(seed++), t, 0.42 * pattern[step], 0.1);
        }
        for (double beat : {0.0, 2.0}) track.add(kickHit, barTime(bar, beat), 0.75, 0);
        if (bar % 2 == 0) track.add(kickHit, barTime(bar, 3.5), 0.5, 0);
    }
    for (int bar : {1, 5, 9, 13, 17}) {
        track.add(timpani(38), barTime(bar, 0), 0.55, -0.2);
        track.add(timpani(45), barTime(bar, 3), 0.35, -0.2);
    }
    Samples cymbal = crash();
    for (int bar : {5, 13}) track.add(cymbal, barTime(bar, 0), 0.22, 0.3);
}

void harmony(StereoTrack& track) {
    auto chords = progression();
    for (int bar = 1; bar <= kBars; ++bar) {
        const Chord& c = chords[std::size_t(bar - 1)];
        // Oom-pah: root on the beat, fifth on the off-beat.
        for (int beat = 0; beat < 4; ++beat) {
            double note = beat % 2 == 0 ? c.root : c.root + 7;
            // 0.4 s plus the 0.1 s fade in bass fills exactly one beat, so successive notes do not
            // overlap.
            track.add(bass(note, kBeat * 0.8), barTime(bar, beat), 0.36, -0.05);
        }
        // The pad's 0.5 s fade runs into the next bar while the next chord swells, which blends
        // the two.
        track.add(pad(c.triad, 4 * kBeat), barTime(bar, 0), 0.1, 0.25);
    }
}

void lead(StereoTrack& track) {
    for (const Note& n : melody()) {
        // A one-beat note is held for 0.46 s, and its 0.14 s release reaches slightly into the
        // next beat, joining the notes.
        Samples s = brass(n.pitch, n.length * kBeat * 0.92);
        track.add(s, barTime(n.bar, n.beat), 0.34, -0.15);
        // An octave-down horn doubling, quieter, on the other side.
        track.add(brass(n.pitch - 12, n.length * kBeat * 0.92), barTime(n.bar, n.beat), 0.16, 0.3);
    }
}

// Reverb on a looping track: run it over two laps and keep the second, so the tail of the end
// is heard at the start.
void loopReverb(Samples& channel, double wet, std::uint64_t seed) {
    Samples twice = channel;
    twice.insert(twice.end(), channel.begin(), channel.end());
    Samples tail = reverb(twice, 1.6, 0.5, seed);
    // Only the reverb of the second lap is added, on top of the unchanged dry signal.
    for (std::size_t i = 0; i < channel.size(); ++i) channel[i] += float(tail[i + channel.size()] * wet);
}

void music(Output& out) {
    StereoTrack track;
    drums(track);
    harmony(track);
    lead(track);
    loopReverb(track.left, 0.28, 601);
    // A different seed from the left channel makes the two reverb tails differ, which widens the
    // sound.
    loopReverb(track.right, 0.28, 602);
    double peak = 0;
    for (std::size_t i = 0; i < track.left.size(); ++i)
        peak = std::max({peak, double(std::fabs(track.left[i])), double(std::fabs(track.right[i]))});
    for (Samples* ch : {&track.left, &track.right})
        for (auto& v : *ch) v = float(std::tanh(v / peak * 1.3) / std::tanh(1.3) * 0.89);
    // The length passed on is the musical one, 40000 ms, not that of the MP3, whose whole frames
    // and encoder delay make it longer.
    out.sound("menu_war_track.mp3", encodeStereo(track.left, track.right, 128), int(std::lround(kLength * 1000)));
}

}  // namespace

void addMusicJobs(JobList& jobs) { jobs.push_back({"menu_war_track", 100, music}); }

}  // namespace assetgen
