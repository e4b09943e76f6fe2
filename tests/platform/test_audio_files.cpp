// SPDX-License-Identifier: GPL-3.0-or-later
// Sound channels, value files in the documents folder, the random source and the console.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Console.h"
#include "platform/Documents.h"
#include "platform/Random.h"
#include "platform/sdl/SdlAudio.h"

namespace {

namespace fs = std::filesystem;

// Exercises the audio front end and its backends, the value files, the random source and the
// console, each apart from the others. The audio tests put a recording, silent or SDL backend
// behind the same interface and look either at what reached it or at what it says is playing.
// Tests that need files work in a TempDir, whose folder goes when the test ends. Time is handed in
// by the tests, so nothing waits on a real clock.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tarvoss-files-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in place, so it needs the string's own
        // buffer; the path stays empty if no folder could be made.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports a failed removal through ec instead of throwing out of a
        // destructor.
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so the names are sorted to be comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// --- audio front end -----------------------------------------------------------------------------

// Remembers what the front end asked of it.
struct RecordingBackend : tv::AudioBackend {
    // Kept in the order of the calls, as id and stream flag, so a test can check the order as well
    // as the content.
    std::vector<std::pair<tv::SoundId, bool>> loads;
    std::vector<std::pair<int, float>> volumes;
    int plays = 0;
    bool load(tv::SoundId id, const std::string&, bool stream) override {
        loads.emplace_back(id, stream);
        return true;
    }
    void play(tv::SoundId, const tv::PlayOptions&) override { ++plays; }
    void setVolume(int channel, float volume) override { volumes.emplace_back(channel, volume); }
    void pause(int) override {}
    void resume(int) override {}
    void stop(int) override {}
    bool isPlaying(int) const override { return false; }
};

TEST(Audio, RecordsEveryPlayWithFileChannelAndTime) {
    tv::Audio audio(tv::makeNullAudio());
    tv::SoundId boom = audio.loadSound("sounds/explosion.mp3");
    tv::SoundId music = audio.loadStream("sounds/menu_war_track.mp3");
    EXPECT_NE(boom, music);
    EXPECT_EQ(audio.fileOf(boom), "sounds/explosion.mp3");
    // Id 0 stands for no sound and has an empty file name.
    EXPECT_EQ(audio.fileOf(0), "");
    audio.play(music, {.channel = 3, .loops = -1, .fadeInMs = 3000}, 0);
    audio.play(boom, {.channel = 2}, 1250.5);
    audio.play(0, {}, 1300);           // no sound
    audio.play(boom, {.channel = 7}, 1300);  // no such channel
    // The plays of id 0 and on channel 7 leave no record, so index 1 below is the explosion.
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[1].file, "sounds/explosion.mp3");
    EXPECT_EQ(audio.played()[1].channel, 2);
    EXPECT_EQ(audio.played()[1].atMs, 1250.5);
    // Taking the records hands them over and empties the list in one call.
    EXPECT_EQ(audio.takePlayed().size(), 2u);
    EXPECT_TRUE(audio.played().empty());
}

TEST(Audio, VolumesAreClampedBeforeTheBackendSeesThem) {
    auto backend = std::make_unique<RecordingBackend>();
    // The reference is taken before the move, because the front end owns the backend from then on
    // and keeps it alive for the rest of the test.
    RecordingBackend& seen = *backend;
    tv::Audio audio(std::move(backend));
    struct Case {
        float asked, kept;
    };
    // The kept range is 0 to 1.5, both ends included: 2 becomes 1.5 and -0.1 becomes 0. NaN needs
    // care of its own, since it compares false with both bounds and would slip through a plain
    // clamp.
    for (Case c : {Case{0, 0}, Case{0.8f, 0.8f}, Case{1.5f, 1.5f}, Case{2, 1.5f}, Case{-0.1f, 0},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        audio.setVolume(1, c.asked);
        EXPECT_EQ(audio.volume(1), c.kept) << "asked " << c.asked;
        EXPECT_EQ(seen.volumes.back(), (std::pair<int, float>{1, c.kept}));
    }
    audio.setVolume(0, 1);  // no channel 0: nothing changes
    // Six cases made six calls; a seventh would mean channel 0 had reached the backend.
    EXPECT_EQ(seen.volumes.size(), 6u);
}

TEST(Audio, ANewBackendGetsEverySoundAndVolume) {
    tv::Audio audio(tv::makeNullAudio());
    audio.loadSound("a.mp3");
    audio.loadStream("music.mp3");
    audio.setVolume(3, 0.4f);
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend& seen = *backend;
    audio.setBackend(std::move(backend));
    // Ids count up from 1 in the order of loading. The new backend must get the same ids and
    // stream flags, because callers go on using the ids they were given before the change.
    EXPECT_EQ(seen.loads, (std::vector<std::pair<tv::SoundId, bool>>{{1, false}, {2, true}}));
    EXPECT_EQ(seen.volumes.back(), (std::pair<int, float>{3, 0.4f}));
    audio.play(2, {.channel = 3}, 0);
    EXPECT_EQ(seen.plays, 1);
}

TEST(Audio, TheSilentBackendAnswersLikeAMixer) {
    // The backend reads this variable through the lambda, so the test moves time on by assigning
    // to it.
    double now = 0;
    tv::Audio audio(tv::makeNullAudio([&] { return now; }));
    tv::SoundId music = audio.loadStream("music.mp3");
    tv::SoundId shot = audio.loadSound("shot.mp3");

    audio.play(music, {.channel = 3, .loops = -1, .fadeInMs = 3000}, now);
    audio.play(shot, {.channel = 1}, now);  // length unknown here: over at once
    EXPECT_TRUE(audio.isPlaying(3));
    EXPECT_FALSE(audio.isPlaying(1));
    // A paused channel counts as not playing, though it can still be resumed, even a minute later.
    audio.pause(3);
    EXPECT_FALSE(audio.isPlaying(3));
    now = 60000;
    audio.resume(3);
    EXPECT_TRUE(audio.isPlaying(3));

    // Begun at 60000 with 1000 ms to run, so it still plays at 60999.
    audio.play(shot, {.channel = 1, .durationMs = 1000}, now);  // cut after a second
    now += 999;
    EXPECT_TRUE(audio.isPlaying(1));
    audio.pause(1);
    now += 5000;  // paused time doesn't count
    audio.resume(1);
    EXPECT_TRUE(audio.isPlaying(1));
    // The pause came with 999 ms played and 1 ms left, so 2 ms after the resume the sound is over.
    // Had the 5000 ms of pause counted, it would have ended before the check above.
    now += 2;
    EXPECT_FALSE(audio.isPlaying(1));

    // Endless loops keep a sound of unknown length going, where a single play of it was over at
    // once.
    audio.play(shot, {.channel = 2, .loops = -1}, now);
    EXPECT_TRUE(audio.isPlaying(2));
    audio.play(music, {.channel = 3}, now);  // music streams until stopped
    now += 600000;
    EXPECT_TRUE(audio.isPlaying(3));
    audio.stop(2);
    audio.stop(3);
    EXPECT_FALSE(audio.isPlaying(2));
    EXPECT_FALSE(audio.isPlaying(3));
}

// A short silent PCM WAV, enough for the mixer to load and play.
void writeWav(const fs::path& file, int samples) {
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    // Two bytes a sample, mono: the fixture's 22050 * 5 samples make 220500 bytes, five seconds at
    // 22050 a second.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk with its
    // header and 8 for the data header, so 36 plus the samples. The comma operator keeps the
    // writes in order from left to right.
    o.write("RIFF", 4), u32(o, 36 + dataBytes), o.write("WAVEfmt ", 8), u32(o, 16);
    // In turn: PCM, one channel, samples a second, bytes a second (22050 * 2), bytes a frame, bits
    // a sample. A change to one of the rates or widths must be carried into the others.
    u16(o, 1), u16(o, 1), u32(o, 22050), u32(o, 44100), u16(o, 2), u16(o, 16);
    o.write("data", 4), u32(o, dataBytes);
    std::vector<char> silence(dataBytes, 0);
    o.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// The SDL mixer on its dummy device, with five seconds of silence in "long.wav".
class AudioMixer : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 leaves a driver already set in the environment alone. This has to
        // come before the mixer is made, as SDL reads the variable when it opens audio.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        mixer = tv::makeSdlAudio(&error);
        // A skip in SetUp also keeps the test body from running, so the tests can use the mixer
        // without checking it.
        if (!mixer) GTEST_SKIP() << "no audio device: " << error;
        writeWav(dir.path / "long.wav", 22050 * 5);
    }
    std::unique_ptr<tv::AudioBackend> mixer;
    TempDir dir;
};

TEST_F(AudioMixer, TheMixerBackendPlaysPausesAndStopsChannels) {
    ASSERT_TRUE(mixer->load(1, (dir.path / "long.wav").string(), false));
    ASSERT_TRUE(mixer->load(2, (dir.path / "long.wav").string(), true));
    EXPECT_FALSE(mixer->load(3, (dir.path / "missing.mp3").string(), false));
    mixer->setVolume(1, 1.5f);

    // Endless loops, so that a channel found silent below was paused or stopped and did not just
    // run out.
    mixer->play(1, {.channel = 1, .loops = -1});
    mixer->play(2, {.channel = 3, .loops = -1, .fadeInMs = 100});
    EXPECT_TRUE(mixer->isPlaying(1));
    EXPECT_TRUE(mixer->isPlaying(3));
    EXPECT_FALSE(mixer->isPlaying(2));
    mixer->pause(3);
    EXPECT_FALSE(mixer->isPlaying(3));
    EXPECT_TRUE(mixer->isPlaying(1));
    mixer->resume(3);
    EXPECT_TRUE(mixer->isPlaying(3));
    mixer->stop(1);
    mixer->stop(3);
    EXPECT_FALSE(mixer->isPlaying(1));
    EXPECT_FALSE(mixer->isPlaying(3));
    mixer->play(3, {.channel = 1});  // failed to load: nothing plays
    EXPECT_FALSE(mixer->isPlaying(1));
}

// A sound loaded again under its id is the one played after; the one it replaces is freed
// (the sanitizers' build finds it otherwise).
TEST_F(AudioMixer, TheMixerBackendPlaysASoundLoadedAgainAsItIsNow) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the mixer loads it.
    std::ofstream(dir.path / "noise.wav") << "not a sound";
    const std::string sound = (dir.path / "long.wav").string(), noise = (dir.path / "noise.wav").string();
    struct Case {
        std::string first, then;
        bool stream, plays;
    };
    // In the first case the second load fails, and the sound loaded before must not play in its
    // place. The second case shows that a failed load does not spoil the id for a later good one.
    for (const Case& c : {Case{sound, noise, false, false}, Case{noise, sound, false, true},
                          Case{sound, sound, false, true}, Case{sound, sound, true, true}}) {
        const int channel = c.stream ? 3 : 1;
        mixer->load(1, c.first, c.stream);
        mixer->load(1, c.then, c.stream);
        mixer->play(1, {.channel = channel, .loops = -1});
        EXPECT_EQ(mixer->isPlaying(channel), c.plays) << c.first << " then " << c.then << " stream " << c.stream;
        // Sounds share channel 1 from case to case; a loop left running would make the next case
        // seem to play.
        mixer->stop(channel);
    }
}

// --- value files ---------------------------------------------------------------------------------

TEST(Documents, AWriteReplacesTheWholeValueAndLeavesNoTemporaryFile) {
    TempDir tmp;
    // Neither folder level exists yet, so prepare has to make both.
    tv::Documents docs(tmp.path / "nested" / "tarvoss");
    ASSERT_TRUE(docs.prepare());
    EXPECT_EQ(docs.read("fxVol.data"), std::nullopt);  // missing
    // Longer than the value that follows: a write over the old bytes without cutting the rest
    // would leave "0.8000000000001".
    ASSERT_TRUE(docs.write("fxVol.data", "1.2000000000001"));
    ASSERT_TRUE(docs.write("fxVol.data", "0.8"));
    EXPECT_EQ(docs.read("fxVol.data"), std::optional<std::string>("0.8"));
    ASSERT_TRUE(docs.write("empty.data", ""));
    // An empty value is still a value, unlike a missing file, which reads as nullopt.
    EXPECT_EQ(docs.read("empty.data"), std::optional<std::string>(""));
    EXPECT_EQ(entriesOf(docs.dir()), (std::vector<std::string>{"empty.data", "fxVol.data"}));
}

TEST(Documents, AFolderInPlaceOfTheFileFailsQuietly) {
    TempDir tmp;
    tv::Documents docs(tmp.path);
    fs::create_directory(tmp.path / "musicVol.data");
    EXPECT_EQ(docs.read("musicVol.data"), std::nullopt);
    EXPECT_FALSE(docs.write("musicVol.data", "0.5"));
    EXPECT_EQ(entriesOf(tmp.path), (std::vector<std::string>{"musicVol.data"}));  // no temporary left
    // The failed write must leave the folder where it was.
    EXPECT_TRUE(fs::is_directory(tmp.path / "musicVol.data"));
}

TEST(Documents, AnUnusableFolderFailsQuietly) {
    TempDir tmp;
    // A plain file where a parent folder should be stops the folder from being made whatever the
    // user's rights, which a read-only folder would not do for root.
    std::ofstream(tmp.path / "blocked") << "a file, not a folder";
    tv::Documents docs(tmp.path / "blocked" / "tarvoss");
    EXPECT_FALSE(docs.prepare());
    EXPECT_FALSE(docs.write("MaxUnlocked.data", "3"));
    EXPECT_EQ(docs.read("MaxUnlocked.data"), std::nullopt);
}

TEST(Documents, AnOversizedFileIsNotAValue) {
    TempDir tmp;
    tv::Documents docs(tmp.path);
    // The limit itself still fits. It is applied on reading: the write of one byte more succeeds,
    // and the read then gives nothing.
    ASSERT_TRUE(docs.write("fits.data", std::string(tv::Documents::kMaxFileBytes, '7')));
    ASSERT_TRUE(docs.write("huge.data", std::string(tv::Documents::kMaxFileBytes + 1, '7')));
    EXPECT_EQ(docs.read("fits.data")->size(), tv::Documents::kMaxFileBytes);
    EXPECT_EQ(docs.read("huge.data"), std::nullopt);
}

TEST(Documents, DefaultFolderFollowsTheEnvironment) {
    // Copies the text, because the pointer from getenv may not outlive the setenv calls below. An
    // unset variable stays distinct from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // A relative or empty XDG_DATA_HOME is passed over for HOME, and with neither variable set the
    // folder is in the working directory.
    for (const Case& c : {Case{"/data/xdg", "/home/p", "/data/xdg/tarvoss"},
                          Case{"relative/xdg", "/home/p", "/home/p/.local/share/tarvoss"},
                          Case{"", "/home/p", "/home/p/.local/share/tarvoss"},
                          Case{nullptr, nullptr, fs::path(".") / "tarvoss-data"}}) {
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        // EXPECT rather than ASSERT, so that a failure still reaches the lines that restore the
        // environment.
        EXPECT_EQ(tv::Documents::defaultDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// --- random source -------------------------------------------------------------------------------

std::vector<int> draws(tv::Random& r, int lo, int hi, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.range(lo, hi));
    return out;
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    tv::Random a(42), b(42), c(43);
    const auto first = draws(a, 1, 1000, 50);
    EXPECT_EQ(first, draws(b, 1, 1000, 50));
    EXPECT_NE(first, draws(c, 1, 1000, 50));
    // Fifty numbers have been drawn from a by now; reseeding must wipe out that progress.
    a.reseed(42);
    EXPECT_EQ(first, draws(a, 1, 1000, 50));
    // Both have drawn fifty numbers since seed 42, so their states match too.
    EXPECT_EQ(a.state(), b.state());
}

TEST(Random, DrawsCoverTheClosedRangeInEitherOrder) {
    tv::Random forward(7), backward(7);
    // With 600 draws over six values a missing one is next to impossible by chance, and the fixed
    // seed makes the outcome the same on each run.
    const auto up = draws(forward, 1, 6, 600);
    EXPECT_EQ(up, draws(backward, 6, 1, 600));  // reversed ends: the same range
    EXPECT_EQ(std::set<int>(up.begin(), up.end()), (std::set<int>{1, 2, 3, 4, 5, 6}));
    for (int v : draws(forward, -3, -1, 100)) EXPECT_TRUE(v >= -3 && v <= -1) << v;
    EXPECT_EQ(forward.range(5, 5), 5);
    // The full int range holds 2^32 values, more than an int or a 32-bit unsigned can count, so a
    // width worked out too narrowly would overflow. Nearly 200 different values show that the
    // draws really spread.
    const auto wide = draws(forward, INT_MIN, INT_MAX, 200);
    EXPECT_GT(std::set<int>(wide.begin(), wide.end()).size(), 190u);
    for (int i = 0; i < 1000; ++i) {
        double u = forward.unit();
        ASSERT_TRUE(u >= 0 && u < 1) << u;
    }
}

// --- console -------------------------------------------------------------------------------------

TEST(Console, KeepsRecentLinesAndHandsOutOnlyNewOnes) {
    tv::Console console;
    console.print("fxVol = 1");
    console.print("musicVol = 1");
    EXPECT_EQ(console.takeSinceLast(), (std::vector<std::string>{"fxVol = 1", "musicVol = 1"}));
    EXPECT_TRUE(console.takeSinceLast().empty());
    for (int i = 0; i < 50000; ++i) console.print("line " + std::to_string(i));
    // The bounds leave room for dropping old lines in blocks instead of one at a time.
    EXPECT_LE(console.lines().size(), 20000u);
    EXPECT_GE(console.lines().size(), 10000u);
    EXPECT_EQ(console.lines().back(), "line 49999");
    const auto fresh = console.takeSinceLast();
    // All 50000 lines were new since the last take, but what is handed out is limited to what is
    // still kept.
    EXPECT_EQ(fresh.size(), console.lines().size());  // the dropped ones are gone for good
    console.print("armed = 1");
    // The mark of what was handed out must still be right after lines were dropped from the front.
    EXPECT_EQ(console.takeSinceLast(), (std::vector<std::string>{"armed = 1"}));
}

}  // namespace
