/*
 * Drives the simulated service manager through the Windows service calls and checks states, errors
 * and dependents. Tests put service records in place with PutService, open them through the
 * fixture's manager handle, and read the state back with Query. Pending states move only when the
 * test advances the virtual clock, so the timing is exact. The last tests tie services to their
 * surroundings: a boot starts the automatic ones, and the printing calls fail while the Spooler
 * service is stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/spooler/winspool.h"
#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"
#include "platform/win/errors.h"
#include "platform/win/services/services.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/testing.h"

namespace {

class Services : public ::testing::Test {
 protected:
  Services() : manager_(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {}
  ~Services() override { CloseServiceHandle(manager_); }

  SC_HANDLE Open(LPCWSTR name, DWORD access = SERVICE_ALL_ACCESS) { return OpenServiceW(manager_, name, access); }

  // A failed query is reported as a test failure but still returns a zeroed status, so the caller
  // runs on.
  static SERVICE_STATUS_PROCESS Query(SC_HANDLE service) {
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    EXPECT_TRUE(QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                                     &needed));
    return status;
  }

  // Members are built in this order, so the machine root and the clock are in place before the
  // manager is opened, and they outlast the handle that the destructor closes.
  ScopedMachineRoot root_;
  VirtualClock clock_;
  SC_HANDLE manager_;
};

TEST_F(Services, FreshMachineRunsTheSpoolerAutomatically) {
  // The lower-case name shows that services are found without regard to case.
  SC_HANDLE spooler = Open(u"spooler");
  ASSERT_NE(spooler, nullptr);
  EXPECT_EQ(Query(spooler).dwCurrentState, SERVICE_RUNNING);
  EXPECT_FALSE(StartServiceW(spooler, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_ALREADY_RUNNING);
  EXPECT_EQ(LoadServices()[0].startType, SERVICE_AUTO_START);
  EXPECT_EQ(Open(u"NoSuchService"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
  CloseServiceHandle(spooler);
}

// Pending states follow the script on the platform clock.
TEST_F(Services, ScriptedPendingStates) {
  // The script gives the pending time, the wait hint and two flags. With the first flag the
  // checkpoint stays at 1 instead of reaching 3 after two seconds; with the second a stop is
  // accepted but the service ends up running again. A pending time of 0 reaches the final state at
  // once.
  struct Case {
    ServiceScript script;
    DWORD control;  // 0 start, else stop
    DWORD pendingState, checkpointAfter2s, finalState;
  } cases[] = {
      {{0, 0, false, false}, 0, SERVICE_RUNNING, 0, SERVICE_RUNNING},
      {{5000, 3000, false, false}, 0, SERVICE_START_PENDING, 3, SERVICE_RUNNING},
      {{5000, 3000, true, false}, 0, SERVICE_START_PENDING, 1, SERVICE_RUNNING},
      {{5000, 0, false, false}, SERVICE_CONTROL_STOP, SERVICE_STOP_PENDING, 3, SERVICE_STOPPED},
      {{5000, 0, false, true}, SERVICE_CONTROL_STOP, SERVICE_STOP_PENDING, 3, SERVICE_RUNNING},
      {{0, 0, false, true}, SERVICE_CONTROL_STOP, SERVICE_RUNNING, 0, SERVICE_RUNNING},
  };
  for (const Case& c : cases) {
    // The service begins in the state opposite to the one asked for, because starting a running
    // service or stopping a stopped one is an error.
    ServiceRecord record{u"Test", u"Test", SERVICE_DEMAND_START, c.control ? SERVICE_RUNNING : SERVICE_STOPPED, {},
                         c.script, 0};
    PutService(record);
    SC_HANDLE service = Open(u"Test");
    SERVICE_STATUS status{};
    ASSERT_TRUE(c.control ? ControlService(service, c.control, &status) : StartServiceW(service, 0, nullptr));
    SERVICE_STATUS_PROCESS now = Query(service);
    EXPECT_EQ(now.dwCurrentState, c.pendingState);
    clock_.Advance(2000);
    now = Query(service);
    EXPECT_EQ(now.dwCheckPoint, c.checkpointAfter2s);
    if (c.script.pendingMs) {
      EXPECT_EQ(now.dwWaitHint, c.script.waitHintMs);
      // A service in a pending state takes no further control, not even another stop.
      EXPECT_FALSE(ControlService(service, SERVICE_CONTROL_STOP, &status));
      EXPECT_EQ(GetLastError(), ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
    }
    // 2000 + 2999 = 4999 ms, one short of the scripted 5000, so the service must still be pending;
    // the next millisecond completes the change.
    clock_.Advance(2999);
    EXPECT_EQ(Query(service).dwCurrentState, c.script.pendingMs ? c.pendingState : c.finalState);
    clock_.Advance(1);
    EXPECT_EQ(Query(service).dwCurrentState, c.finalState);
    CloseServiceHandle(service);
  }
}

TEST_F(Services, DependentsAreListedAndKeepTheirServiceRunning) {
  PutService({u"Fax", u"Fax", SERVICE_DEMAND_START, SERVICE_RUNNING, {u"Spooler"}, {}, 0});
  // The dependency is written in capitals to show that it still matches Spooler; being stopped,
  // this service counts only under SERVICE_STATE_ALL.
  PutService({u"Idle", u"Idle dependent", SERVICE_DEMAND_START, SERVICE_STOPPED, {u"SPOOLER", u"Other"}, {}, 0});
  SC_HANDLE spooler = Open(u"Spooler");
  DWORD needed = 0, count = 0;
  // With no buffer the call fails but reports the bytes needed, which sizes the second call.
  EXPECT_FALSE(EnumDependentServicesW(spooler, SERVICE_ACTIVE, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  EXPECT_EQ(needed, sizeof(ENUM_SERVICE_STATUSW) + 8 * sizeof(WCHAR));  // "Fax" and "Fax", each terminated
  std::vector<BYTE> buffer(needed);
  auto* list = reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.data());
  ASSERT_TRUE(EnumDependentServicesW(spooler, SERVICE_ACTIVE, list, needed, &needed, &count));
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(std::u16string(list[0].lpServiceName), u"Fax");
  EXPECT_EQ(list[0].ServiceStatus.dwCurrentState, SERVICE_RUNNING);
  // Either outcome is accepted here; what matters is the size that comes back.
  ASSERT_TRUE(EnumDependentServicesW(spooler, SERVICE_STATE_ALL, nullptr, 0, &needed, &count) || needed > 0);
  // To the 8 characters for Fax come "Idle" (5 with its terminator) and "Idle dependent" (15),
  // which makes the 20.
  EXPECT_EQ(needed, 2 * sizeof(ENUM_SERVICE_STATUSW) + (8 + 20) * sizeof(WCHAR));

  SERVICE_STATUS status{};
  // Running Fax depends on the Spooler, so the stop is refused until Fax has stopped.
  EXPECT_FALSE(ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(GetLastError(), ERROR_DEPENDENT_SERVICES_RUNNING);
  SC_HANDLE fax = Open(u"Fax", SERVICE_STOP | SERVICE_QUERY_STATUS);
  ASSERT_TRUE(ControlService(fax, SERVICE_CONTROL_STOP, &status));
  // With no active dependent left there is nothing to store, so the same call without a buffer now
  // succeeds.
  EXPECT_TRUE(EnumDependentServicesW(spooler, SERVICE_ACTIVE, nullptr, 0, &needed, &count));
  EXPECT_EQ(count, 0u);
  ASSERT_TRUE(ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(status.dwCurrentState, SERVICE_STOPPED);
  EXPECT_FALSE(ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_NOT_ACTIVE);
  EXPECT_FALSE(StartServiceW(fax, 0, nullptr));  // opened without SERVICE_START
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseServiceHandle(fax);
  CloseServiceHandle(spooler);
}

TEST_F(Services, StartTypeChangesAndTheMachineBoots) {
  PutService({u"Manual", u"", SERVICE_DEMAND_START, SERVICE_RUNNING, {}, {}, 0});
  SC_HANDLE spooler = Open(u"Spooler");
  // SERVICE_NO_CHANGE and the null arguments leave the other settings alone. Disabling does not
  // stop a running service; it only blocks the next start, so the stop below still works.
  ASSERT_TRUE(ChangeServiceConfigW(spooler, SERVICE_NO_CHANGE, SERVICE_DISABLED, SERVICE_NO_CHANGE, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr));
  SERVICE_STATUS status{};
  ASSERT_TRUE(ControlService(spooler, SERVICE_CONTROL_STOP, &status));
  EXPECT_FALSE(StartServiceW(spooler, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_DISABLED);
  ASSERT_TRUE(ChangeServiceConfigW(spooler, SERVICE_NO_CHANGE, SERVICE_AUTO_START, SERVICE_NO_CHANGE, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr));
  // A boot starts the automatic Spooler and leaves Manual stopped, although it was running before.
  BootServices();
  EXPECT_EQ(Query(spooler).dwCurrentState, SERVICE_RUNNING);
  EXPECT_FALSE(ServiceRunning(u"Manual"));
  CloseServiceHandle(spooler);
}

TEST_F(Services, SpoolerCallsFailWhileItsServiceIsStopped) {
  // Replaces the Spooler record that a fresh machine has running with a stopped one.
  PutService({u"Spooler", u"Print Spooler", SERVICE_AUTO_START, SERVICE_STOPPED, {}, {}, 0});
  HANDLE printer = nullptr;
  EXPECT_FALSE(OpenPrinterW(nullptr, &printer, nullptr));
  EXPECT_EQ(GetLastError(), RPC_S_SERVER_UNAVAILABLE);
  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPrintersW(2, nullptr, 2, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), RPC_S_SERVER_UNAVAILABLE);
  SC_HANDLE spooler = Open(u"Spooler");
  // The record has no pending time, so the service runs as soon as the start returns and the
  // printer call can follow directly.
  ASSERT_TRUE(StartServiceW(spooler, 0, nullptr));
  EXPECT_TRUE(OpenPrinterW(nullptr, &printer, nullptr));
  ClosePrinter(printer);
  CloseServiceHandle(spooler);
}

}  // namespace
