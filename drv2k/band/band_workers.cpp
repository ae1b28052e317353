/*
 * Keeps one function-local SharedWork, built on first use, that running, stopping and setting the
 * helper count share.
 */
#include "drv2k/band/band_workers.h"

namespace {

SharedWork& Workers() {
  static SharedWork workers("band helper");
  return workers;
}

}  // namespace

void ShareBandWork(size_t count, size_t grain, const PartWork& work) { Workers().Run(count, grain, work); }

void StopBandWorkers() { Workers().Stop(); }

void SetBandHelpersForTests(int helpers) { Workers().SetHelpers(helpers); }
