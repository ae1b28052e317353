/*
 * Lets COM security be set once per process, tracked by a single flag that a testing reset clears.
 */
#include "platform/win/shell/com_security.h"
#include "platform/win/shell/sim/com_security_sim.h"

#include <atomic>

#include "platform/win/errors.h"

namespace {

std::atomic<bool> g_securitySet{false};

}  // namespace

HRESULT CoInitializeSecurity(PVOID, LONG, PVOID, PVOID, DWORD, DWORD, PVOID, DWORD, PVOID) {
  // Reads and sets the flag in one step, so only one of two racing threads gets S_OK.
  return g_securitySet.exchange(true) ? RPC_E_TOO_LATE : S_OK;
}

HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD, DWORD, WCHAR*, DWORD, DWORD, PVOID, DWORD) {
  return proxy ? S_OK : E_INVALIDARG;
}

void ResetComSecurityForTesting() { g_securitySet = false; }
