// The simulation's side of the service control manager: the services kept
// as text under the machine root ("C:\Windows\System32\config\services.txt"),
// their scripts, and the machine's start-up.
#pragma once

#include "platform/win/services/services.h"
#include "platform/win/sim/store_refusal.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a service passes through a pending state: it lasts pendingMs of the
// platform clock (0: the change is at once), reports waitHintMs, and its
// checkpoint counts up once a second unless stuck. A stop that comes back
// ends in the running state, once: the next stop goes through.
struct ServiceScript {
  DWORD pendingMs = 0;
  DWORD waitHintMs = 0;
  bool stuck = false;
  bool stopComesBack = false;
};

struct ServiceRecord {
  std::u16string name;
  std::u16string displayName;
  DWORD startType = SERVICE_DEMAND_START;
  DWORD state = SERVICE_STOPPED;
  std::vector<std::u16string> dependsOn;
  ServiceScript script;
  uint64_t pendingSince = 0;  // tick count at which the pending state began
};

// The services as they stand now: a pending state whose time is over has
// become its final state. A fresh machine has the Spooler, automatic and
// running.
std::vector<ServiceRecord> LoadServices();
// Runs change on the services under the machine's services lock and writes
// them back when change answers TRUE, changing in the file only what changed
// (record_file.h). A file with a value that does not read is refused: the
// program ends, naming the line.
BOOL UpdateServices(const std::function<BOOL(std::vector<ServiceRecord>&)>& change);

// The services file ("[Service]" records) read, in its order, or the first
// line that does not read; the file after a change of the services from
// read to now (a service is known by its name); and the services alone in
// the store's own form.
struct ServicesRead {
  std::vector<ServiceRecord> services;
  std::optional<UnreadableLine> unreadable;
};
ServicesRead ReadServicesText(std::string_view text);
std::string ServicesTextAfter(std::string_view text, const std::vector<ServiceRecord>& read,
                              const std::vector<ServiceRecord>& now);
std::string ServicesToText(const std::vector<ServiceRecord>& services);

// How a stop of s ends: stopped, or running once when its script says so.
DWORD StopOutcome(ServiceRecord& s);

// For tests and set-up: adds or replaces a service.
void PutService(const ServiceRecord& record);
// Whether the named service is running: the spooler's functions fail with
// RPC_S_SERVER_UNAVAILABLE while "Spooler" is not.
bool ServiceRunning(std::u16string_view name);
// The machine comes up again: automatic services run, the others stop.
void BootServices();
