// A few threads kept for the job share each band's work with the thread
// that the host calls the hooks on: the band's halftone and its clear to
// white are cut into parts, and the call returns only once every part is
// done, so the host still has each answer when its band is complete. Jobs
// take turns, so one job at a time uses them.
#pragma once

#include <cstddef>

#include "common/shared_work.h"

// Runs work over the band's items [0, count) in parts whose bounds are
// multiples of grain, on the calling thread and the job's helpers (see
// SharedWork::Run); the helpers start with the first call of a job.
void ShareBandWork(size_t count, size_t grain, const PartWork& work);

// A way to run a band's work: ShareBandWork, or RunAlone on the calling thread.
using BandWorkRunner = void (*)(size_t count, size_t grain, const PartWork& work);

// The helpers end with the job (the end of its document, or its device
// disabled); the next job's first band starts them again.
void StopBandWorkers();

// Tests choose how many helpers a job starts (0: the calling thread alone);
// a negative count goes back to the processors' count.
void SetBandHelpersForTests(int helpers);
