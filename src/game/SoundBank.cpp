// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/SoundBank.h"

#include "game/Game.h"

namespace tarvoss {

// Fills g.sounds with ids from the audio layer and later plays those ids against the clock's
// current time. Effects go through loadSound and the music through loadStream, so the one long
// track has its own loading call. loadSoundBank has to run before the two play functions, because
// until then the ids in the bank are still 0.
void loadSoundBank(Game& g) {
    auto effect = [&](const char* file) { return g.pf.audio.loadSound(g.pf.assets.path(file).string()); };
    SoundBank& s = g.sounds;
    s.sndRifle = effect("gunshots_x3_rifle_exterior.mp3");
    s.sndHowitzer = effect("howitzer_cannon.mp3");
    s.sndHeavyExplosion = effect("heavy_explosion.mp3");
    s.sndExplosion6 = effect("explosion_6.mp3");
    s.sndBlast = effect("blast_5.mp3");
    s.sndGunCock = effect("gun_cock.mp3");
    s.sndBeam = effect("beam_start.mp3");
    s.sndExplosion = effect("explosion.mp3");
    s.menuMusic = g.pf.audio.loadStream(g.pf.assets.path("menu_war_track.mp3").string());
}

void startMenuMusic(Game& g) {
    constexpr double kFadeInMs = 3000;
    tv::PlayOptions music;
    music.channel = tv::Audio::kMusicChannel;
    // -1 stands for looping without end.
    music.loops = -1;
    music.fadeInMs = kFadeInMs;
    g.pf.audio.play(g.sounds.menuMusic, music, g.pf.clock.nowMs());
}

// Only effects pass through the quiet test here; startMenuMusic does not look at it. The default
// maxMs of -1 goes on unchanged as the duration and means no cut-off.
void playSound(Game& g, tv::SoundId id, int channel, double maxMs) {
    if (g.recording.quiet) return;  // a battle played again behind a cover, at full speed
    tv::PlayOptions opts;
    opts.channel = channel;
    opts.durationMs = maxMs;
    g.pf.audio.play(id, opts, g.pf.clock.nowMs());
}

}  // namespace tarvoss
