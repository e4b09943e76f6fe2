// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eight sound effects and the menu music, loaded once at start-up.
#include "platform/Audio.h"

namespace tarvoss {

struct Game;

struct SoundBank {
    tv::SoundId sndRifle = 0;
    tv::SoundId sndHowitzer = 0;
    tv::SoundId sndHeavyExplosion = 0;
    tv::SoundId sndExplosion6 = 0;
    tv::SoundId sndBlast = 0;
    tv::SoundId sndGunCock = 0;
    tv::SoundId sndBeam = 0;
    tv::SoundId sndExplosion = 0;
    tv::SoundId menuMusic = 0;
};

void loadSoundBank(Game& g);
// The menu music on channel 3, looping without end, faded in over 3 s.
void startMenuMusic(Game& g);
// Plays an effect once on a channel (1 for nearly all, 2 for a unit's destruction), cut off
// after maxMs when that is given.
void playSound(Game& g, tv::SoundId id, int channel = 1, double maxMs = -1);

}  // namespace tarvoss
