// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarvoss {

struct Game;

// The self-running help over a mock-up of a battle; returns where toggleFrom says.
void helpSetup(Game& g);

// The steps of the show, each started when the main fade of the one before ends; Seq21 takes
// the help away and goes back.
void Seq1(Game& g);
void Seq2(Game& g);
void Seq3(Game& g);
void Seq4(Game& g);
void Seq5(Game& g);
void Seq6(Game& g);
void Seq7(Game& g);
void Seq8(Game& g);
void Seq9(Game& g);
void Seq10(Game& g);
void Seq11(Game& g);
void Seq12(Game& g);
void Seq13(Game& g);
void Seq14(Game& g);
void Seq15(Game& g);
void Seq16(Game& g);
void Seq17(Game& g);
void Seq18(Game& g);
void Seq19(Game& g);
void Seq20(Game& g);
void Seq21(Game& g);

}  // namespace tarvoss
