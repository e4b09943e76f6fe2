// SPDX-License-Identifier: GPL-3.0-or-later
// SDL_mixer backend. Game channels 1 and 2 are mixer channels 1 and 2; a stream (the music)
// goes through the mixer's music player and answers to the channel it was started on (3).
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace tv {

namespace {

// Bumped whenever music starts or stops, so a late "cut the music" timer leaves newer music alone.
std::atomic<std::uintptr_t> gMusicGeneration{0};

Uint32 cutMusic(Uint32, void* generation) {
    if (reinterpret_cast<std::uintptr_t>(generation) == gMusicGeneration.load()) Mix_HaltMusic();
    return 0;
}

// The whole range of the options screen, 0 .. 1.5, spread over the mixer's, so every 0.1 is heard.
int mixerVolume(float volume) {
    float v = std::clamp(volume, 0.0f, Audio::kMaxVolume);
    return static_cast<int>(std::lround(v / Audio::kMaxVolume * MIX_MAX_VOLUME));
}

int toMs(double ms) { return static_cast<int>(std::lround(std::min(ms, 1e9))); }

bool validChannel(int channel) { return channel >= 1 && channel <= Audio::kChannels; }

// Effects are decoded on a thread of their own: decoding them all takes longer than drawing
// the first screen, which need not wait for them. Playing one waits only for its own decoding,
// and only when that is not done yet.
class EffectDecoder {
public:
    EffectDecoder() = default;
    EffectDecoder(const EffectDecoder&) = delete;
    EffectDecoder& operator=(const EffectDecoder&) = delete;
    ~EffectDecoder() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();
        for (auto& [id, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
    }

    void add(SoundId id, const std::string& path) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.emplace_back(id, path);
            waiting_.insert(id);
        }
        if (!worker_.joinable()) worker_ = std::thread([this] { decodeAll(); });
        changed_.notify_all();
    }

    // The decoded effect, or nullptr for one that could not be decoded or was never added.
    Mix_Chunk* get(SoundId id) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return waiting_.count(id) == 0; });
        auto found = chunks_.find(id);
        return found == chunks_.end() ? nullptr : found->second;
    }

private:
    void decodeAll() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            auto [id, path] = queue_.front();
            queue_.pop_front();
            lock.unlock();
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            lock.lock();
            chunks_[id] = chunk;
            waiting_.erase(id);
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<SoundId, std::string>> queue_;
    std::set<SoundId> waiting_;  // added and not decoded yet
    std::map<SoundId, Mix_Chunk*> chunks_;
    bool stopping_ = false;
    std::thread worker_;  // started with the first effect
};

class SdlAudio : public AudioBackend {
public:
    ~SdlAudio() override {
        ++gMusicGeneration;
        if (cutTimer_) SDL_RemoveTimer(cutTimer_);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        effects_.reset();  // its thread stops and its chunks go before the mixer closes
        for (auto& [id, music] : music_) Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
    }

    bool load(SoundId id, const std::string& path, bool stream) override {
        if (stream) {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            if (music) music_[id] = music;
            return music != nullptr;
        }
        // A file that can't be read fails here; one that turns out not to decode plays silently.
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) SDL_RWclose(file);
        else return false;
        effects_->add(id, path);
        return true;
    }

    void play(SoundId id, const PlayOptions& opts) override {
        if (!validChannel(opts.channel)) return;
        const int fadeMs = opts.fadeInMs > 0 ? toMs(opts.fadeInMs) : 0;
        const int ticks = opts.durationMs >= 0 ? toMs(opts.durationMs) : -1;
        if (ticks == 0) {  // cut at once; the mixer would read 0 as "no limit"
            stop(opts.channel);
            return;
        }
        if (auto m = music_.find(id); m != music_.end()) {
            playMusic(m->second, opts, fadeMs);
            scheduleMusicCut(ticks);
            return;
        }
        Mix_Chunk* chunk = effects_->get(id);
        if (!chunk) return;
        if (fadeMs > 0)
            Mix_FadeInChannelTimed(opts.channel, chunk, opts.loops, fadeMs, ticks);
        else
            Mix_PlayChannelTimed(opts.channel, chunk, opts.loops, ticks);
    }

    void setVolume(int channel, float volume) override {
        if (!validChannel(channel)) return;
        volumes_[channel] = volume;
        Mix_Volume(channel, mixerVolume(volume));
        if (channel == musicChannel_) Mix_VolumeMusic(mixerVolume(volume));
    }

    void pause(int channel) override {
        if (!validChannel(channel)) return;
        Mix_Pause(channel);
        if (channel == musicChannel_) Mix_PauseMusic();
    }

    void resume(int channel) override {
        if (!validChannel(channel)) return;
        Mix_Resume(channel);
        if (channel == musicChannel_) Mix_ResumeMusic();
    }

    void stop(int channel) override {
        if (!validChannel(channel)) return;
        Mix_HaltChannel(channel);
        if (channel == musicChannel_) {
            ++gMusicGeneration;
            Mix_HaltMusic();
        }
    }

    bool isPlaying(int channel) const override {
        if (!validChannel(channel)) return false;
        if (Mix_Playing(channel) && !Mix_Paused(channel)) return true;
        return channel == musicChannel_ && Mix_PlayingMusic() && !Mix_PausedMusic();
    }

private:
    void playMusic(Mix_Music* music, const PlayOptions& opts, int fadeMs) {
        ++gMusicGeneration;
        musicChannel_ = opts.channel;
        Mix_VolumeMusic(mixerVolume(volumes_[musicChannel_]));
        // The mixer counts plays of the music (0 and 1: once), the game counts repeats.
        const int plays = opts.loops > 0 ? opts.loops + 1 : opts.loops;
        if (fadeMs > 0)
            Mix_FadeInMusic(music, plays, fadeMs);
        else
            Mix_PlayMusic(music, plays);
    }

    // The mixer has no timed music; a timer cuts it instead.
    void scheduleMusicCut(int ticks) {
        if (cutTimer_) SDL_RemoveTimer(cutTimer_);
        cutTimer_ = 0;
        if (ticks < 0) return;
        void* generation = reinterpret_cast<void*>(gMusicGeneration.load());
        cutTimer_ = SDL_AddTimer(static_cast<Uint32>(std::max(ticks, 1)), cutMusic, generation);
    }

    std::unique_ptr<EffectDecoder> effects_ = std::make_unique<EffectDecoder>();
    std::map<SoundId, Mix_Music*> music_;
    float volumes_[Audio::kChannels + 1] = {1, 1, 1, 1};
    int musicChannel_ = Audio::kChannels;
    SDL_TimerID cutTimer_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudio(std::string* error) {
    auto fail = [error](const std::string& what) -> std::unique_ptr<AudioBackend> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) return fail("no audio");
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        auto out = fail("no MP3 decoder");
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
        return out;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        auto out = fail("no audio device");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
        return out;
    }
    Mix_AllocateChannels(Audio::kChannels + 1);  // 0 stays unused: channels are numbered from 1
    Mix_ReserveChannels(Audio::kChannels + 1);
    return std::make_unique<SdlAudio>();
}

}  // namespace tv
