// SPDX-License-Identifier: GPL-3.0-or-later
// The audio front end: keeps the channel volumes, remembers every sound played (the driver's
// dump and the tests read them), and hands the work to a backend.
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

bool validChannel(int channel) { return channel >= 1 && channel <= Audio::kChannels; }

// Answers like a real mixer would, without a sound card: music and endless loops play until
// stopped, an effect cut after a given time plays that long, any other effect is over at once
// (its length is unknown here).
class NullAudio : public AudioBackend {
public:
    explicit NullAudio(std::function<double()> nowMs) : now_(std::move(nowMs)) {}

    bool load(SoundId id, const std::string&, bool stream) override {
        if (id >= static_cast<SoundId>(streams_.size())) streams_.resize(static_cast<std::size_t>(id) + 1, -1);
        if (id > 0) streams_[static_cast<std::size_t>(id)] = stream ? 1 : 0;
        return id > 0;
    }

    void play(SoundId id, const PlayOptions& opts) override {
        if (!validChannel(opts.channel) || id <= 0 || id >= static_cast<SoundId>(streams_.size()) ||
            streams_[static_cast<std::size_t>(id)] < 0)
            return;
        const bool stream = streams_[static_cast<std::size_t>(id)] == 1;
        Channel& c = channels_[opts.channel];
        c = Channel{};
        if (opts.durationMs >= 0) {
            if (!now_) return;
            c.active = true;
            c.until = now_() + opts.durationMs;
        } else if (stream || opts.loops < 0) {
            c.active = true;
            c.endless = true;
        }
    }

    void setVolume(int, float) override {}

    void pause(int channel) override {
        if (!isPlaying(channel)) return;
        Channel& c = channels_[channel];
        c.paused = true;
        if (!c.endless && now_) c.remaining = c.until - now_();
    }

    void resume(int channel) override {
        if (!validChannel(channel) || !channels_[channel].paused) return;
        Channel& c = channels_[channel];
        c.paused = false;
        if (!c.endless && now_) c.until = now_() + c.remaining;
    }

    void stop(int channel) override {
        if (validChannel(channel)) channels_[channel] = Channel{};
    }

    bool isPlaying(int channel) const override {
        if (!validChannel(channel)) return false;
        const Channel& c = channels_[channel];
        if (!c.active || c.paused) return false;
        return c.endless || (now_ && now_() < c.until);
    }

private:
    struct Channel {
        bool active = false;
        bool endless = false;
        bool paused = false;
        double until = 0;      // game time the sound is cut
        double remaining = 0;  // while paused
    };
    std::function<double()> now_;
    std::vector<int> streams_;  // by id: -1 unknown, 0 effect, 1 stream
    Channel channels_[Audio::kChannels + 1];
};

float clampVolume(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return std::min(v, Audio::kMaxVolume);
}

}  // namespace

std::unique_ptr<AudioBackend> makeNullAudio(std::function<double()> nowMs) {
    return std::make_unique<NullAudio>(std::move(nowMs));
}

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(backend ? std::move(backend) : makeNullAudio()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_)
        for (int channel = 1; channel <= kChannels; ++channel) backend_->stop(channel);
    backend_ = backend ? std::move(backend) : makeNullAudio();
    for (std::size_t i = 0; i < files_.size(); ++i)
        backend_->load(static_cast<SoundId>(i + 1), files_[i], streams_[i]);
    for (int channel = 1; channel <= kChannels; ++channel) backend_->setVolume(channel, volumes_[channel]);
}

SoundId Audio::add(const std::string& path, bool stream) {
    files_.push_back(path);
    streams_.push_back(stream);
    SoundId id = static_cast<SoundId>(files_.size());
    // A sound that fails to load keeps its id: playing it is recorded and silent.
    backend_->load(id, path, stream);
    return id;
}

SoundId Audio::loadSound(const std::string& path) { return add(path, false); }
SoundId Audio::loadStream(const std::string& path) { return add(path, true); }

void Audio::play(SoundId id, const PlayOptions& opts, double nowMs) {
    if (id <= 0 || id > static_cast<SoundId>(files_.size()) || !validChannel(opts.channel)) return;
    played_.push_back({files_[static_cast<std::size_t>(id - 1)], opts.channel, nowMs});
    backend_->play(id, opts);
}

void Audio::setVolume(int channel, float volume) {
    if (!validChannel(channel)) return;
    volumes_[channel] = clampVolume(volume);
    backend_->setVolume(channel, volumes_[channel]);
}

float Audio::volume(int channel) const { return validChannel(channel) ? volumes_[channel] : 0; }

void Audio::pause(int channel) {
    if (validChannel(channel)) backend_->pause(channel);
}

void Audio::resume(int channel) {
    if (validChannel(channel)) backend_->resume(channel);
}

void Audio::stop(int channel) {
    if (validChannel(channel)) backend_->stop(channel);
}

bool Audio::isPlaying(int channel) const { return validChannel(channel) && backend_->isPlaying(channel); }

const std::string& Audio::fileOf(SoundId id) const {
    static const std::string none;
    if (id <= 0 || id > static_cast<SoundId>(files_.size())) return none;
    return files_[static_cast<std::size_t>(id - 1)];
}

std::vector<PlayedSound> Audio::takePlayed() {
    std::vector<PlayedSound> out = std::move(played_);
    played_.clear();
    return out;
}

}  // namespace tv
