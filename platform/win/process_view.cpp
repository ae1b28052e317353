/*
 * Keeps one process-wide flag for a 32-bit view and derives the WOW64 answer and the reported
 * processor architecture from it.
 */
#include "platform/win/native_system_info.h"
#include "platform/win/sim/process_view.h"
#include "platform/win/sysinfo.h"

#include <atomic>

namespace {

std::atomic<bool> g_32BitView{false};

}  // namespace

void SetProcess32BitView(bool is32Bit) { g_32BitView = is32Bit; }

bool ProcessHas32BitView() { return g_32BitView; }

// A 32-bit view alone is not enough: the native processor must also be one of the listed 64-bit
// kinds.
bool ProcessRunsUnderWow64() {
  if (!g_32BitView) return false;
  SYSTEM_INFO native;
  GetNativeSystemInfo(&native);
  return native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
         native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64 ||
         native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64;
}

BOOL IsWow64Process(HANDLE, PBOOL wow64) {
  *wow64 = ProcessRunsUnderWow64() ? TRUE : FALSE;
  return TRUE;
}

void GetSystemInfo(LPSYSTEM_INFO info) {
  GetNativeSystemInfo(info);
  // Only the architecture is replaced; the other fields keep their native values.
  if (info != nullptr && ProcessRunsUnderWow64()) info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
}
