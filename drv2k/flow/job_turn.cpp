/*
 * Holds a named mutex from TakeJobTurn to EndJobTurn, with the handle in one static that both
 * share. A null handle means no turn is held, which makes a repeated take or end do nothing.
 */
#include "drv2k/flow/job_turn.h"

#include "common/debug_output.h"
#include "platform/win/errors.h"
#include "platform/win/handles.h"
#include "platform/win/sync.h"

namespace {

// The mutex while this process holds the turn; null otherwise.
HANDLE& HeldTurn() {
  static HANDLE held = nullptr;
  return held;
}

}  // namespace

void TakeJobTurn() {
  HANDLE& held = HeldTurn();
  if (held != nullptr) return;
  // Created without being owned, so the turn is gained only by the wait below.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kJobTurnMutex);
  if (mutex == nullptr) {
    DbgOutW(ERRORTEXT("the machine-wide job mutex cannot be made (error %u); this job does not wait its turn\r\n"),
            GetLastError());
    return;
  }
  if (WaitForSingleObject(mutex, INFINITE) != WAIT_OBJECT_0) {
    DbgOutW(ERRORTEXT("the machine-wide job mutex cannot be taken; this job does not wait its turn\r\n"));
    CloseHandle(mutex);
    return;
  }
  held = mutex;
}

void EndJobTurn() {
  HANDLE& held = HeldTurn();
  if (held == nullptr) return;
  ReleaseMutex(held);
  CloseHandle(held);
  held = nullptr;
}
