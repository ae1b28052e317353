// The render plug-in's process-wide state (the job state with the print log's
// line counter, the halftone matrix and phase, the paper table's user forms)
// back to a freshly loaded module's; for tests only.
#pragma once

void ResetRenderStateForTests();
