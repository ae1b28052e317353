/*
 * Keeps the process's open printer handles in one table, guarded by g_handlesLock, where a HANDLE
 * is the address of the target the table owns. Lookup hands out a copy, so a caller's target
 * outlives a concurrent release.
 */
#include "platform/spooler/sim/handles.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win/errors.h"
#include "platform/win/services/sim/services_sim.h"

namespace {

std::mutex g_handlesLock;
std::unordered_map<HANDLE, std::unique_ptr<PrinterHandle>>& OpenHandles() {
  // Never deleted, so handles can still be used while other static objects are destroyed.
  static auto* handles = new std::unordered_map<HANDLE, std::unique_ptr<PrinterHandle>>;
  return *handles;
}

}  // namespace

HANDLE NewPrinterHandle(PrinterHandle target) {
  auto owned = std::make_unique<PrinterHandle>(std::move(target));
  HANDLE handle = owned.get();
  std::lock_guard lock(g_handlesLock);
  OpenHandles().emplace(handle, std::move(owned));
  return handle;
}

bool SpoolerAnswers() {
  if (ServiceRunning(u"Spooler")) return true;
  SetLastError(RPC_S_SERVER_UNAVAILABLE);
  return false;
}

std::optional<PrinterHandle> LookUpPrinterHandle(HANDLE handle) {
  // Asked before the table, so a stopped service is reported even for a bad handle.
  if (!SpoolerAnswers()) return std::nullopt;
  std::lock_guard lock(g_handlesLock);
  auto found = OpenHandles().find(handle);
  if (found == OpenHandles().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return std::nullopt;
  }
  return *found->second;
}

BOOL ReleasePrinterHandle(HANDLE handle) {
  std::lock_guard lock(g_handlesLock);
  if (OpenHandles().erase(handle) == 0) return FailWith(ERROR_INVALID_HANDLE);
  return TRUE;
}
