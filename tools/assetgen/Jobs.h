// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every asset is made by a job; jobs run on several threads and share nothing but the output.
#include <functional>
#include <string>
#include <vector>

#include "Output.h"

namespace assetgen {

struct Job {
    std::string label;
    int cost;  // rough relative run time; expensive jobs start first
    std::function<void(Output&)> run;
    bool localised = false;  // draws words: made again for every language, into OUTDIR/LANG
    Output* into = nullptr;   // where a language's or a scale's copy of a job writes (the shared output if null)
    bool drawn = false;       // draws a picture: made again at 2x and 3x, into OUTDIR/2x and OUTDIR/3x
    int scale = 1;
};

using JobList = std::vector<Job>;

void addUnitJobs(JobList& jobs);
void addStructureJobs(JobList& jobs);
void addTerrainJobs(JobList& jobs);  // calls the two below
void addGroundJobs(JobList& jobs);
void addOreJobs(JobList& jobs);
void addEffectJobs(JobList& jobs);  // and the marks below
void addMarkJobs(JobList& jobs);
void addButtonJobs(JobList& jobs);
void addScreenJobs(JobList& jobs);  // and the world map
void addWorldMapJobs(JobList& jobs);
void addSoundJobs(JobList& jobs);  // and the music
void addMusicJobs(JobList& jobs);
void addIconJobs(JobList& jobs);  // the application icon in the desktop's sizes

}  // namespace assetgen
