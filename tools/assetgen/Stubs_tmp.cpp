/*
 * Gives three job-adding functions empty bodies, so they queue nothing.
 */
#include "Jobs.h"
namespace assetgen {
void addButtonJobs(JobList&) {}
void addScreenJobs(JobList&) {}
void addSoundJobs(JobList&) {}
}
