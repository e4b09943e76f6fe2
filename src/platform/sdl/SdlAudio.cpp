// SPDX-License-Identifier: GPL-3.0-or-later
// SDL_mixer backend. Game channels 1 and 2 are mixer channels 1 and 2; a stream (the music)
// goes through the mixer's music player and answers to the channel it was started on (3).
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/sdl/DecodingThread.h"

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
        decoder_.stop();
        for (auto& [id, effect] : effects_)
            if (effect.chunk) Mix_FreeChunk(effect.chunk);
    }

    // Decodes the effect from the file opened for it, which is closed once read (or dropped).
    void add(SoundId id, SDL_RWops* file) {
        std::shared_ptr<SDL_RWops> owned(file, [](SDL_RWops* f) { SDL_RWclose(f); });
        Effect& effect = effects_[id];  // a map: the entry stays where it is while others come
        effect.ticket = decoder_.add([&effect, owned] { effect.chunk = Mix_LoadWAV_RW(owned.get(), 0); });
    }

    // The decoded effect, or nullptr for one that could not be decoded or was never added.
    Mix_Chunk* get(SoundId id) {
        auto found = effects_.find(id);
        if (found == effects_.end()) return nullptr;
        decoder_.waitFor(found->second.ticket);
        return found->second.chunk;
    }

    // Frees the effect of this id, if any (a channel playing it is cut).
    void forget(SoundId id) {
        if (Mix_Chunk* chunk = get(id)) Mix_FreeChunk(chunk);
        effects_.erase(id);
    }

private:
    struct Effect {
        Mix_Chunk* chunk = nullptr;  // written by the decoding thread before its ticket is done
        DecodingThread::Ticket ticket = 0;
    };
    std::map<SoundId, Effect> effects_;
    DecodingThread decoder_{"sound effects"};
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

    // A sound loaded again under its id replaces the one before, which is freed.
    bool load(SoundId id, const std::string& path, bool stream) override {
        forget(id);
        if (stream) {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            if (music) music_[id] = music;
            return music != nullptr;
        }
        // A file that can't be read fails here; one that turns out not to decode plays silently.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) return false;
        effects_->add(id, file);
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
    void forget(SoundId id) {
        effects_->forget(id);
        if (auto m = music_.find(id); m != music_.end()) {
            Mix_FreeMusic(m->second);
            music_.erase(m);
        }
    }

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
