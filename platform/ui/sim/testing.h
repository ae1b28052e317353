// Resets of the stand-in's process-wide state, for tests only.
#pragma once

void ResetResourcesForTesting();
void ResetTimersForTesting();
void ResetMessagesForTesting();
// All of the above, plus the application object and the host.
void ResetUiForTesting();
