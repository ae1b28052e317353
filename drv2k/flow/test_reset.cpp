/*
 * Puts the shared render state back to its initial values, stopping the band workers first so none
 * runs during the reset.
 */
#include "drv2k/flow/test_reset.h"

#include "common/paper_table.h"
#include "drv2k/band/band_workers.h"
#include "drv2k/band/threshold_matrix.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/job_turn.h"

void ResetRenderStateForTests() {
  StopBandWorkers();
  EndJobTurn();
  g_JobState = JobState{};
  g_ThresholdMatrix = ThresholdMatrix{};
  g_HalftonePhase = HalftonePhase{};
  ResetPaperTable();
}
