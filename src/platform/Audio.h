// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound effects and one streamed music track on numbered channels (1 and 2 effects, 3 music).
// The front end records what was played, for the driver's dump and for tests; a backend makes
// the noise (SDL_mixer), or none.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

using SoundId = int;  // 0 = no sound

struct PlayOptions {
    int channel = 1;
    int loops = 0;        // 0 once, -1 for ever, n: n more times
    double fadeInMs = 0;
    double durationMs = -1;  // stop after this long; -1 plays to the end
};

struct PlayedSound {
    std::string file;
    int channel;
    double atMs;  // game time
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool load(SoundId id, const std::string& path, bool stream) = 0;
    virtual void play(SoundId id, const PlayOptions& opts) = 0;
    virtual void setVolume(int channel, float volume) = 0;  // 0 .. 1.5
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void stop(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;
};

// Plays nothing; channels still report playing/paused so the rules see the same answers.
// nowMs is the game clock, by which an effect with a maximum duration ends; without one such
// an effect never reports playing.
std::unique_ptr<AudioBackend> makeNullAudio(std::function<double()> nowMs = nullptr);

class Audio {
public:
    static constexpr int kChannels = 3;
    static constexpr int kMusicChannel = 3;
    static constexpr float kMaxVolume = 1.5f;

    explicit Audio(std::unique_ptr<AudioBackend> backend);
    void setBackend(std::unique_ptr<AudioBackend> backend);

    SoundId loadSound(const std::string& path);   // effect, decoded once
    SoundId loadStream(const std::string& path);  // music, streamed
    void play(SoundId id, const PlayOptions& opts, double nowMs);
    void setVolume(int channel, float volume);
    float volume(int channel) const;
    void pause(int channel);
    void resume(int channel);
    void stop(int channel);
    bool isPlaying(int channel) const;

    const std::string& fileOf(SoundId id) const;
    const std::vector<PlayedSound>& played() const { return played_; }
    std::vector<PlayedSound> takePlayed();

private:
    SoundId add(const std::string& path, bool stream);
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::string> files_;  // index = SoundId - 1
    std::vector<bool> streams_;       // the same index: loaded as a stream
    float volumes_[kChannels + 1] = {1, 1, 1, 1};
    std::vector<PlayedSound> played_;
};

}  // namespace tv
