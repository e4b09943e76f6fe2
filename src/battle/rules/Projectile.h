// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shell of a gun, a human's or the computer's: a light or heavy body pushed once toward
// the aim point, judged on the first contact of its flight, and ended when it comes to rest.
// Where the two are judged otherwise, the shell's ShellPolicy says so.
#include <memory>

#include "game/ActionState.h"

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/Physics.h"

namespace tarvoss {

struct Game;
struct Unit;

// The shell's body and launch sound follow the shooter's damage: heavy above 2, a repair
// beam below 0, light otherwise. A higher range means less damping, so a longer flight.
struct ShellKind {
    float density;
    float damping;
    tv::SoundId sound;
    double soundMs;  // the sound is cut after this long
};
ShellKind shellKindOf(const Game& g, const Unit& shooter);

// "Bullet.png" named "bullet" at the shooter's centre on the world layer, with the body of
// its kind. The shell and its shooter pass through each other, so it leaves in the direction
// it is pushed instead of being squeezed out of the shooter's outline.
std::shared_ptr<tv::Image> makeBullet(Game& g, const Unit& shooter, const ShellKind& kind);
// A shell lands up to 50 x accuracy off its aim point, per axis.
constexpr int kScatterPerAccuracy = 50;
constexpr float kPushPerPixel = 2;  // a shell is pushed with 2 x (aim - centre)
// One force of 2 x (aim - centre), applied once.
void pushBullet(tv::Image& bullet, tv::Vec2 aim);

// A shot must always end, also when its shell would never rest (no lower bound is set on the
// damping, and at 0 or below a shell keeps its speed for ever). It ends at the first of:
// the shell at rest; the shell more than kOffFieldMargin beyond the battlefield; the shell
// flying for kShotTimeLimitMs (longer than any shell with a damping of 1 or more takes to rest).
constexpr double kShotTimeLimitMs = 15000;
constexpr float kOffFieldMargin = 200;
bool shellHasEnded(const Game& g, const tv::Image& bullet, double launchedAtMs);

// The human's shot: launches the shell of shooter toward release moved by its scatter,
// switches water off and back to move mode, locks the mode button, watches the shell's contacts
// and its coming to rest, spends the shot and turns the shooter (and its shell) toward release.
void fireShell(Game& g, Unit& shooter, tv::Vec2 release);
// A contact judged as the human's flying shell's (what its collision listener does; tests call it).
void checkHit(Game& g, const tv::Collision& event);
bool shotInFlight(const Game& g);
// A gun's shot at the release point, unless its shell is still in flight: one shell at a time.
void fireGun(Game& g, Unit& shooter, tv::Vec2 release);
// The computer's shell toward aim moved by the shooter's scatter (a repair tank's is light),
// judged by the computer's rules (see ShellOwner) with the policy's side, caption and end.
// Returns the shell's picture; the caller spends the shot and turns the shooter.
std::shared_ptr<tv::Image> fireComputerShell(Game& g, Unit& shooter, tv::Vec2 aim, bool repair, ShellPolicy policy);
// Ends a shell in flight at once: a battle left while it flies takes nothing of it along.
void endShotInFlight(Game& g);

// Bodies of all water pieces off (a human's shell flies over water) or on again.
void setWaterEnabled(Game& g, bool on);

}  // namespace tarvoss
