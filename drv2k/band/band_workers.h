// A few threads kept for the job share each band's work with the thread
// that the host calls the hooks on: the band's halftone and its clear to
// white are cut into parts, and the call returns only once every part is
// done, so the host still has each answer when its band is complete. Jobs
// take turns, so one job at a time uses them.
#pragma once

#include <cstddef>
#include <functional>

// One part of the work: the items [begin, end).
using PartWork = std::function<void(size_t begin, size_t end)>;

// Runs work over the items [0, count) cut into parts whose bounds are
// multiples of grain (the last part ends at count), the part count being
// the helpers' and the calling thread's. An exception thrown by a part is
// thrown here once every part has ended. The helpers start with the first
// call of a job; a helper that cannot be started leaves fewer of them,
// down to the calling thread alone.
void ShareBandWork(size_t count, size_t grain, const PartWork& work);

// The same work on the calling thread alone, in one part.
void RunBandWorkAlone(size_t count, size_t grain, const PartWork& work);

// A way to run a band's work: either of the two above.
using BandWorkRunner = void (*)(size_t count, size_t grain, const PartWork& work);

// The helpers end with the job (the end of its document, or its device
// disabled); the next job's first band starts them again.
void StopBandWorkers();

// Helpers beside the calling thread on a machine with this many processors:
// one fewer than the processors, and no more than a few, since the host's
// own rendering needs processors too.
int BandHelpersFor(unsigned processors);

// Tests choose how many helpers a job starts (0: the calling thread alone);
// a negative count goes back to the processors' count.
void SetBandHelpersForTests(int helpers);
