/*
 * Starts and stops Windows services and waits for them by querying their status between calls of
 * PumpWait. StopServiceAndWait lets a stop already under way finish, or else stops the dependent
 * services, then the service itself; WaitUntilStopped does the waiting after each stop request.
 * Starting and stopping report no outcome to the caller.
 */
#include "platform/holders/service_holder.h"
#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "setup/driver.h"

#include <algorithm>
#include <vector>

namespace {

constexpr DWORD kStopBudgetMs = 30000;
constexpr DWORD kShortestStartWaitMs = 1000;
constexpr DWORD kLongestStartWaitMs = 10000;
// A stopping service that gives no hint is looked at again after this,
// so that the wait never spins.
constexpr DWORD kStopWaitWithoutHintMs = 1000;

bool Query(SC_HANDLE service, SERVICE_STATUS_PROCESS& status) {
  DWORD needed = 0;
  return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status), sizeof status,
                              &needed) != FALSE;
}

DWORD StopWait(const SERVICE_STATUS_PROCESS& status) {
  return status.dwWaitHint != 0 ? status.dwWaitHint : kStopWaitWithoutHintMs;
}

// The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it gives
// 0x200, or 512 ms.
bool BudgetSpent(DWORD start) { return GetTickCount() - start > kStopBudgetMs; }

// Waits until the service reports stopped; false when a query fails or the
// budget counted from start is spent first.
bool WaitUntilStopped(SC_HANDLE service, SERVICE_STATUS_PROCESS& status, DWORD start) {
  while (status.dwCurrentState != SERVICE_STOPPED) {
    CDriver::PumpWait(StopWait(status));
    if (!Query(service, status)) return false;
    // Tested before the budget, so a service that stopped during a long last wait still counts as
    // stopped.
    if (status.dwCurrentState == SERVICE_STOPPED) return true;
    if (BudgetSpent(start)) return false;
  }
  return true;
}

}  // namespace

void CDriver::StartServiceAndWait(LPCWSTR name) {
  const ServiceHolder manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!manager.Valid()) return;
  const ServiceHolder service(OpenServiceW(manager.get(), name, SERVICE_ALL_ACCESS));
  if (!service.Valid()) return;
  // Comes before the start because a disabled service cannot be started.
  ChangeServiceConfigW(service.get(), SERVICE_NO_CHANGE, SERVICE_AUTO_START, SERVICE_NO_CHANGE, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr);
  // This also fails for a service that already runs, and then there is nothing to wait for.
  if (!StartServiceW(service.get(), 0, nullptr)) return;
  SERVICE_STATUS_PROCESS status{};
  if (!Query(service.get(), status)) return;
  DWORD since = GetTickCount();
  DWORD checkpoint = status.dwCheckPoint;
  while (status.dwCurrentState == SERVICE_START_PENDING) {
    // Looks again after a tenth of the hint, kept between 1 and 10 seconds: a hint of 2000 gives
    // 200 and so waits 1000, 50000 waits 5000, and 200000 waits 10000.
    PumpWait(std::clamp(status.dwWaitHint / 10, kShortestStartWaitMs, kLongestStartWaitMs));
    if (!Query(service.get(), status)) break;
    // A higher checkpoint is progress and restarts the clock; without one for longer than the
    // hint, the wait is given up.
    if (status.dwCheckPoint > checkpoint) {
      since = GetTickCount();
      checkpoint = status.dwCheckPoint;
    } else if (GetTickCount() - since > status.dwWaitHint) {
      break;
    }
  }
}

void CDriver::StopServiceAndWait(LPCWSTR name) {
  const DWORD start = GetTickCount();
  const ServiceHolder manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!manager.Valid()) return;
  const ServiceHolder service(
      OpenServiceW(manager.get(), name, SERVICE_STOP | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS));
  if (!service.Valid()) return;
  SERVICE_STATUS_PROCESS status{};
  if (!Query(service.get(), status) || status.dwCurrentState == SERVICE_STOPPED) return;
  // A service that is already stopping does not accept another stop request, so that stop is
  // waited out first.
  while (status.dwCurrentState == SERVICE_STOP_PENDING) {
    PumpWait(StopWait(status));
    if (!Query(service.get(), status) || status.dwCurrentState == SERVICE_STOPPED || BudgetSpent(start)) return;
  }
  // Windows refuses to stop a service while others that depend on it are running. If one of them
  // is left, the request below fails and the function returns.
  StopDependentServices(manager.get(), service.get());
  SERVICE_STATUS control{};
  if (!ControlService(service.get(), SERVICE_CONTROL_STOP, &control)) return;
  // The request answers with another structure, so the two fields WaitUntilStopped reads first are
  // carried over.
  status.dwCurrentState = control.dwCurrentState;
  status.dwWaitHint = control.dwWaitHint;
  WaitUntilStopped(service.get(), status, start);
}

BOOL CDriver::StopDependentServices(SC_HANDLE manager, SC_HANDLE service) {
  // The dependents share one budget counted from here, while the caller's own runs on: if they
  // take 25 of the 30 seconds, about 5 are left for the service itself.
  const DWORD start = GetTickCount();
  DWORD needed = 0;
  DWORD count = 0;
  // Success without a buffer means that no dependent service is active.
  if (EnumDependentServicesW(service, SERVICE_ACTIVE, nullptr, 0, &needed, &count)) return 1;
  if (GetLastError() != ERROR_MORE_DATA) return 0;
  // Holds the names as well as the entries, so it must live until the loop ends.
  std::vector<BYTE> buffer(needed, 0);
  auto* dependents = reinterpret_cast<LPENUM_SERVICE_STATUSW>(buffer.data());
  if (!EnumDependentServicesW(service, SERVICE_ACTIVE, dependents, needed, &needed, &count)) return 0;
  for (DWORD i = 0; i < count; ++i) {
    const ServiceHolder dependent(
        OpenServiceW(manager, dependents[i].lpServiceName, SERVICE_STOP | SERVICE_QUERY_STATUS));
    SERVICE_STATUS_PROCESS status{};
    if (!dependent.Valid() || !Query(dependent.get(), status)) return 0;
    SERVICE_STATUS control{};
    if (!ControlService(dependent.get(), SERVICE_CONTROL_STOP, &control)) return 0;
    status.dwCurrentState = control.dwCurrentState;
    status.dwWaitHint = control.dwWaitHint;
    if (!WaitUntilStopped(dependent.get(), status, start)) return 0;
  }
  return 1;
}
