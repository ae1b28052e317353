/*
 * Answers the platform's service functions from records kept in the machine's store. A caller
 * opens the manager, then a service by name; the service handle holds that name and the rights
 * asked for, not the record itself. Calls that query or change a service go through one helper,
 * which checks the rights, loads the records, finds the service afresh and runs the call's own
 * step on it. A changing call runs under the store's lock and is written back when its step
 * answers TRUE, so handles share state through the store and not through memory.
 */
#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/handles.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/services/services.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/strings.h"
#include "platform/win/sim/text_lines.h"

#include <algorithm>
#include <cstring>

namespace {

// Carries no data: its type alone tells a manager handle from a service handle when OpenServiceW
// looks it up.
class ManagerObject : public KernelObject {};

// What a service handle refers to. The name is looked up again on each use, so a service gone from
// the store since the opening answers ERROR_SERVICE_DOES_NOT_EXIST.
class ServiceObject : public KernelObject {
 public:
  ServiceObject(std::u16string name, DWORD access) : name(std::move(name)), access(access) {}
  std::u16string name;
  DWORD access;
};

SC_HANDLE AsScHandle(HANDLE handle) { return reinterpret_cast<SC_HANDLE>(handle); }

// The pointer goes into services itself, so it holds only while that vector lives and is not
// resized. Null when no name matches.
ServiceRecord* Find(std::vector<ServiceRecord>& services, std::u16string_view name) {
  const auto it = std::find_if(services.begin(), services.end(),
                               [&](const ServiceRecord& s) { return EqualsNoCase(s.name, name); });
  return it == services.end() ? nullptr : &*it;
}

// Both pending states count as active, so a dependent that is still stopping blocks a stop and is
// listed under SERVICE_ACTIVE.
bool Active(const ServiceRecord& s) { return s.state != SERVICE_STOPPED; }

SERVICE_STATUS StatusOf(const ServiceRecord& s) {
  SERVICE_STATUS status{};
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = s.state;
  status.dwControlsAccepted = s.state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  if (s.state == SERVICE_START_PENDING || s.state == SERVICE_STOP_PENDING) {
    status.dwWaitHint = s.script.waitHintMs;
    // The checkpoint is worked out from the time passed, not stored: 2500 ms into the pending
    // state gives 1 + 2 = 3. A stuck service reports 1 throughout.
    status.dwCheckPoint = s.script.stuck ? 1 : static_cast<DWORD>(1 + (GetTickCount64() - s.pendingSince) / 1000);
  }
  return status;
}

// Moves the service towards target: at once, or through its pending state.
void Begin(ServiceRecord& s, DWORD pending, DWORD target) {
  if (s.script.pendingMs == 0) {
    // With no pending time the stop ends here, so StopOutcome must be asked here too; it may
    // answer running and use up the script's one comeback.
    s.state = target == SERVICE_STOPPED ? StopOutcome(s) : target;
    return;
  }
  s.state = pending;
  // No timer runs. The store compares this time with the clock at each later load and moves the
  // service to its final state then.
  s.pendingSince = GetTickCount64();
}

// Runs body on the handle's service record, checking the rights needed;
// writes the records back when body answers TRUE and write is set.
template <class Body>
BOOL WithService(SC_HANDLE handle, DWORD needed, bool write, Body body) {
  const auto object = LookupHandleAs<ServiceObject>(reinterpret_cast<HANDLE>(handle));
  if (!object) return FALSE;
  // Every needed right must be present: a handle opened with SERVICE_QUERY_STATUS (0x04) has 0x04
  // & 0x20 = 0 for SERVICE_STOP and is refused.
  if ((object->access & needed) != needed) return FailWith(ERROR_ACCESS_DENIED);
  auto run = [&](std::vector<ServiceRecord>& services) -> BOOL {
    ServiceRecord* s = Find(services, object->name);
    if (s == nullptr) return FailWith(ERROR_SERVICE_DOES_NOT_EXIST);
    return body(*s, services);
  };
  // UpdateServices holds the services lock from reading to writing. A query works on its own
  // loaded copy instead, and what body does to that copy is dropped.
  if (write) return UpdateServices(run);
  std::vector<ServiceRecord> services = LoadServices();
  return run(services);
}

}  // namespace

SC_HANDLE OpenSCManagerW(LPCWSTR machineName, LPCWSTR databaseName, DWORD) {
  if (!WideView(machineName).empty() || !(WideView(databaseName).empty() ||
                                          EqualsNoCase(WideView(databaseName), u"ServicesActive"))) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  return AsScHandle(AllocateHandle(std::make_shared<ManagerObject>()));
}

SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR serviceName, DWORD access) {
  if (!LookupHandleAs<ManagerObject>(reinterpret_cast<HANDLE>(manager))) return nullptr;
  std::vector<ServiceRecord> services = LoadServices();
  const ServiceRecord* s = Find(services, WideView(serviceName));
  if (s == nullptr) {
    SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
    return nullptr;
  }
  // The name is copied in the record's own spelling, since services ends with this call. The
  // rights asked for are kept as they are and tested on each use.
  return AsScHandle(AllocateHandle(std::make_shared<ServiceObject>(s->name, access)));
}

BOOL ChangeServiceConfigW(SC_HANDLE service, DWORD, DWORD startType, DWORD, LPCWSTR, LPCWSTR, LPDWORD, LPCWSTR,
                          LPCWSTR, LPCWSTR, LPCWSTR displayName) {
  // SERVICE_NO_CHANGE is 0xFFFFFFFF, above SERVICE_DISABLED, so it has to be let through before
  // the range test.
  if (startType != SERVICE_NO_CHANGE && startType > SERVICE_DISABLED) return FailWith(ERROR_INVALID_PARAMETER);
  return WithService(service, SERVICE_CHANGE_CONFIG, true, [&](ServiceRecord& s, auto&) {
    if (startType != SERVICE_NO_CHANGE) s.startType = startType;
    if (displayName != nullptr && FitsOneLine(WideView(displayName))) s.displayName = WideView(displayName);
    return TRUE;
  });
}

BOOL StartServiceW(SC_HANDLE service, DWORD, LPCWSTR*) {
  return WithService(service, SERVICE_START, true, [](ServiceRecord& s, auto&) {
    // Tested before the state, so a disabled service answers ERROR_SERVICE_DISABLED even while it
    // is running.
    if (s.startType == SERVICE_DISABLED) return FailWith(ERROR_SERVICE_DISABLED);
    if (s.state != SERVICE_STOPPED) return FailWith(ERROR_SERVICE_ALREADY_RUNNING);
    Begin(s, SERVICE_START_PENDING, SERVICE_RUNNING);
    return TRUE;
  });
}

BOOL QueryServiceStatusEx(SC_HANDLE service, SC_STATUS_TYPE level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  if (level != SC_STATUS_PROCESS_INFO) return FailWith(ERROR_INVALID_PARAMETER);
  // Set before the size test, so a caller can pass a null buffer, read 36 here and call again with
  // enough room.
  if (needed) *needed = sizeof(SERVICE_STATUS_PROCESS);
  if (buffer == nullptr || size < sizeof(SERVICE_STATUS_PROCESS)) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  return WithService(service, SERVICE_QUERY_STATUS, false, [&](ServiceRecord& s, auto&) {
    SERVICE_STATUS_PROCESS out{};
    // Fills only the leading SERVICE_STATUS part; the process id follows separately and the
    // service flags stay 0.
    static_cast<SERVICE_STATUS&>(out) = StatusOf(s);
    out.dwProcessId = s.state == SERVICE_STOPPED ? 0 : 1000;
    std::memcpy(buffer, &out, sizeof out);
    return TRUE;
  });
}

BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) {
  return WithService(service, SERVICE_QUERY_STATUS, false, [&](ServiceRecord& s, auto&) {
    *status = StatusOf(s);
    return TRUE;
  });
}

BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
  if (control != SERVICE_CONTROL_STOP && control != SERVICE_CONTROL_INTERROGATE) {
    return FailWith(ERROR_INVALID_SERVICE_CONTROL);
  }
  // The right depends on the control: a handle that may only query can interrogate but not stop.
  const DWORD needed = control == SERVICE_CONTROL_STOP ? SERVICE_STOP : SERVICE_QUERY_STATUS;
  return WithService(service, needed, true, [&](ServiceRecord& s, std::vector<ServiceRecord>& services) {
    if (s.state == SERVICE_STOPPED) return FailWith(ERROR_SERVICE_NOT_ACTIVE);
    if (s.state != SERVICE_RUNNING) return FailWith(ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
    if (control == SERVICE_CONTROL_STOP) {
      // Looks through all the records for an active one naming this service in dependsOn; stopped
      // dependents do not stand in the way.
      const bool dependentActive = std::any_of(services.begin(), services.end(), [&](const ServiceRecord& d) {
        return Active(d) && std::any_of(d.dependsOn.begin(), d.dependsOn.end(),
                                        [&](const std::u16string& n) { return EqualsNoCase(n, s.name); });
      });
      if (dependentActive) return FailWith(ERROR_DEPENDENT_SERVICES_RUNNING);
      Begin(s, SERVICE_STOP_PENDING, SERVICE_STOPPED);
    }
    // Taken after Begin, so a stop reports the state it led to: SERVICE_STOP_PENDING with a
    // pending time, otherwise the final state.
    if (status) *status = StatusOf(s);
    return TRUE;
  });
}

BOOL EnumDependentServicesW(SC_HANDLE service, DWORD serviceState, LPENUM_SERVICE_STATUSW out, DWORD size,
                            LPDWORD needed, LPDWORD returned) {
  if (needed == nullptr || returned == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  return WithService(service, SERVICE_ENUMERATE_DEPENDENTS, false,
                     [&](ServiceRecord& s, std::vector<ServiceRecord>& services) {
    std::vector<const ServiceRecord*> found;
    for (const ServiceRecord& d : services) {
      const bool depends = std::any_of(d.dependsOn.begin(), d.dependsOn.end(),
                                       [&](const std::u16string& n) { return EqualsNoCase(n, s.name); });
      const bool wanted = Active(d) ? (serviceState & SERVICE_ACTIVE) != 0 : (serviceState & SERVICE_INACTIVE) != 0;
      if (depends && wanted) found.push_back(&d);
    }
    size_t bytes = found.size() * sizeof(ENUM_SERVICE_STATUSW);
    // The 2 counts the terminating nulls of both names: "A" shown as "Bc" takes (1 + 2 + 2) * 2 =
    // 10 bytes on top of its record.
    for (const ServiceRecord* d : found) bytes += (d->name.size() + d->displayName.size() + 2) * sizeof(WCHAR);
    *needed = static_cast<DWORD>(bytes);
    *returned = 0;
    // Nothing to list is a success even without a buffer; needed and returned are both 0 by now.
    if (found.empty()) return TRUE;
    if (out == nullptr || size < bytes) return FailWith(ERROR_MORE_DATA);
    // The names start right behind the last record, and place moves text on past each one. The
    // bytes counted above cover exactly these writes.
    auto* text = reinterpret_cast<WCHAR*>(out + found.size());
    auto place = [&](const std::u16string& value) {
      WCHAR* at = text;
      text = std::copy(value.begin(), value.end(), text);
      *text++ = 0;
      return at;
    };
    for (size_t i = 0; i < found.size(); ++i) {
      out[i].lpServiceName = place(found[i]->name);
      out[i].lpDisplayName = place(found[i]->displayName);
      out[i].ServiceStatus = StatusOf(*found[i]);
    }
    *returned = static_cast<DWORD>(found.size());
    return TRUE;
  });
}

BOOL CloseServiceHandle(SC_HANDLE handle) { return CloseHandle(reinterpret_cast<HANDLE>(handle)); }
