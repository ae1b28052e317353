/*
 * Lists, opens and ends the processes that the machine's state names as running. A snapshot copies
 * that list once and is walked through a position stored in the object, whereas an opened process
 * keeps only its id and access rights and reads the list anew whenever it is asked whether it
 * still runs. Ending a process removes it through EndRunningProcess, which later waits then
 * notice.
 */
#include "platform/win/process/toolhelp.h"

#include <algorithm>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/strings.h"
#include "platform/win/sync.h"

namespace {

class Snapshot : public KernelObject {
 public:
  std::vector<RunningProcess> processes;
  // The position belongs to the snapshot, so two walks over one handle disturb each other.
  size_t next = 0;
};

// A running process opened by its id; it ends when something terminates it.
class OpenedProcess : public WaitableObject {
 public:
  OpenedProcess(DWORD id, DWORD access) : id(id), access(access) {}
  DWORD Wait(DWORD timeout) override {
    if (!Running()) return WAIT_OBJECT_0;
    // A finite wait sleeps its full timeout and then looks once more; a process ending midway is
    // noticed only afterwards.
    if (timeout != INFINITE) Sleep(timeout);
    return Running() ? WAIT_TIMEOUT : WAIT_OBJECT_0;
  }
  bool Running() const {
    const auto running = RunningProcesses();
    return std::any_of(running.begin(), running.end(), [&](const RunningProcess& p) { return p.id == id; });
  }
  DWORD id;
  DWORD access;
};

BOOL Fill(HANDLE snapshot, LPPROCESSENTRY32W entry, bool first) {
  const auto taken = LookupHandleAs<Snapshot>(snapshot);
  if (!taken) return FALSE;
  if (entry == nullptr || entry->dwSize != sizeof(PROCESSENTRY32W)) return FailWith(ERROR_INVALID_PARAMETER);
  // Rewinds only after the handle and dwSize have passed, so a rejected first call leaves the
  // position alone.
  if (first) taken->next = 0;
  if (taken->next >= taken->processes.size()) return FailWith(ERROR_NO_MORE_FILES);
  const RunningProcess& p = taken->processes[taken->next++];
  *entry = PROCESSENTRY32W{sizeof(PROCESSENTRY32W), 0, p.id, 0, 0, 1, 0, 8, 0, {}};
  CopyTerminated(std::u16string_view(p.image), entry->szExeFile, MAX_PATH);
  return TRUE;
}

}  // namespace

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  // Other flags may be combined with TH32CS_SNAPPROCESS and are ignored. Failure here is
  // INVALID_HANDLE_VALUE, whereas OpenProcess fails with null.
  if ((flags & TH32CS_SNAPPROCESS) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->processes = RunningProcesses();
  return AllocateHandle(snapshot);
}

BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return Fill(snapshot, entry, true); }

BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return Fill(snapshot, entry, false); }

HANDLE OpenProcess(DWORD access, BOOL, DWORD processId) {
  auto opened = std::make_shared<OpenedProcess>(processId, access);
  if (!opened->Running()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return AllocateHandle(opened);
}

BOOL TerminateProcess(HANDLE process, UINT) {
  const auto opened = LookupHandleAs<OpenedProcess>(process);
  if (!opened) return FALSE;
  // The rights were stored unchecked by OpenProcess; this is where they are enforced.
  if ((opened->access & PROCESS_TERMINATE) == 0) return FailWith(ERROR_ACCESS_DENIED);
  return EndRunningProcess(opened->id) ? TRUE : FailWith(ERROR_INVALID_HANDLE);
}
