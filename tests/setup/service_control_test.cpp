/*
 * Starts and stops simulated services and checks their final state, the time spent waiting and
 * that the handles are closed. Each service carries a script that sets how long a change takes and
 * which wait hint it reports, and the virtual clock turns the waits into exact numbers. The cases
 * cover stuck services, dependents and the time limit of a stop.
 */
#include <gtest/gtest.h>

#include "platform/ui/sim/testing.h"
#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/sim/testing.h"
#include "setup/driver.h"

namespace {

// The record takes the current tick, so build it when it is put on the machine and not ahead of
// time.
ServiceRecord Service(const char16_t* name, DWORD state, ServiceScript script = {},
                      std::vector<std::u16string> dependsOn = {}) {
  return {name, name, SERVICE_DEMAND_START, state, std::move(dependsOn), script, GetTickCount64()};
}

// The name must be in the list. The reference points into the list and is valid only as long as
// the list is.
const ServiceRecord& Find(const std::vector<ServiceRecord>& services, std::u16string_view name) {
  return *std::find_if(services.begin(), services.end(), [&](const ServiceRecord& s) { return s.name == name; });
}

class ServiceControl : public ::testing::Test {
 protected:
  ~ServiceControl() override { ResetUiForTesting(); }
  DWORD Elapsed() const { return GetTickCount() - start_; }

  ScopedMachineRoot root_;
  VirtualClock clock_;
  // Declared after clock_ because members are initialized in this order: the start must be read
  // from the virtual clock.
  DWORD start_ = GetTickCount();
};

struct StartCase {
  const char* what;
  DWORD state;
  ServiceScript script;
  DWORD elapsed;
  DWORD finalState;
};

TEST_F(ServiceControl, StartWaitsWhileTheCheckpointMoves) {
  // The expected times fit waits of a tenth of the hint, but at least a second. A hint of 30000
  // gives waits of 3000, so a start that takes 5000 is seen at 6000. A hint of 2000 gives waits of
  // 1000, and the stuck start is given up at 3000, the first check past the hint.
  const StartCase cases[] = {
      {"moving checkpoint", SERVICE_STOPPED, {5000, 30000, false, false}, 6000, SERVICE_RUNNING},
      {"stuck checkpoint gives up after the hint", SERVICE_STOPPED, {60000, 2000, true, false}, 3000,
       SERVICE_START_PENDING},
      {"short hint waits a second at least", SERVICE_STOPPED, {1500, 100, false, false}, 2000, SERVICE_RUNNING},
      {"already running: no wait", SERVICE_RUNNING, {5000, 30000, false, false}, 0, SERVICE_RUNNING},
  };
  const size_t handles = OpenHandleCount();
  for (const StartCase& c : cases) {
    PutService(Service(u"Spooler", c.state, c.script));
    const DWORD before = GetTickCount();
    CDriver::StartServiceAndWait(u"Spooler");
    EXPECT_EQ(GetTickCount() - before, c.elapsed) << c.what;
    // A copy, because the loaded list is gone at the end of this statement.
    const ServiceRecord spooler = Find(LoadServices(), u"Spooler");
    EXPECT_EQ(spooler.state, c.finalState) << c.what;
    // The records begin as demand start, so the call changes the start type even where the service
    // was already running.
    EXPECT_EQ(spooler.startType, SERVICE_AUTO_START) << c.what;
    EXPECT_EQ(OpenHandleCount(), handles) << c.what;  // closed on every path
  }
}

TEST_F(ServiceControl, StopStopsActiveDependentsFirst) {
  PutService(Service(u"Spooler", SERVICE_RUNNING, {3000, 0, false, false}));
  PutService(Service(u"Fax", SERVICE_RUNNING, {2000, 500, false, false}, {u"Spooler"}));
  // A dependent that is already stopped must add no wait to the total.
  PutService(Service(u"Idle", SERVICE_STOPPED, {}, {u"Spooler"}));
  CDriver::StopServiceAndWait(u"Spooler");
  const auto services = LoadServices();
  EXPECT_EQ(Find(services, u"Spooler").state, SERVICE_STOPPED);
  EXPECT_EQ(Find(services, u"Fax").state, SERVICE_STOPPED);
  // Four waits of the dependent's hint, then three of a second: a hint of 0
  // is not a spin.
  EXPECT_EQ(Elapsed(), 2000u + 3000u);
}

TEST_F(ServiceControl, StopOfAPendingServiceThatComesBackStopsItAgain) {
  // The service returns to running instead of stopping, so the stop has to be requested a second
  // time.
  PutService(Service(u"Spooler", SERVICE_STOP_PENDING, {2000, 1000, false, true}));
  CDriver::StopServiceAndWait(u"Spooler");
  // Running again after two seconds, then stopped in two more.
  EXPECT_EQ(Find(LoadServices(), u"Spooler").state, SERVICE_STOPPED);
  EXPECT_EQ(Elapsed(), 4000u);
}

TEST_F(ServiceControl, StopKeepsToItsBudget) {
  const size_t handles = OpenHandleCount();
  PutService(Service(u"Spooler", SERVICE_STOPPED));
  CDriver::StopServiceAndWait(u"Spooler");
  EXPECT_EQ(Elapsed(), 0u);
  EXPECT_EQ(OpenHandleCount(), handles);  // already stopped: both handles closed
  PutService(Service(u"Spooler", SERVICE_RUNNING, {600000, 10000, false, false}));
  CDriver::StopServiceAndWait(u"Spooler");
  EXPECT_EQ(Elapsed(), 40000u);  // the first wait that ends past 30 s ends the stop
  EXPECT_EQ(Find(LoadServices(), u"Spooler").state, SERVICE_STOP_PENDING);
  // A service that does not exist costs no time and leaves no handle open.
  CDriver::StopServiceAndWait(u"NoSuchService");
  EXPECT_EQ(Elapsed(), 40000u);
  EXPECT_EQ(OpenHandleCount(), handles);
}

TEST_F(ServiceControl, ADependentThatWillNotStopEndsTheStopOfDependents) {
  PutService(Service(u"Spooler", SERVICE_RUNNING));
  PutService(Service(u"Slow", SERVICE_RUNNING, {600000, 10000, false, false}, {u"Spooler"}));
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = OpenServiceW(manager, u"Spooler", SERVICE_ALL_ACCESS);
  // The total is again four waits of 10000, the first to end past 30 seconds. The handles stay the
  // caller's: they serve the second call and are closed here.
  EXPECT_EQ(CDriver::StopDependentServices(manager, service), 0);
  EXPECT_EQ(Elapsed(), 40000u);
  // With no active dependent left the call succeeds, although Spooler itself is still running.
  PutService(Service(u"Slow", SERVICE_STOPPED, {}, {u"Spooler"}));
  EXPECT_EQ(CDriver::StopDependentServices(manager, service), 1);
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
}

}  // namespace
