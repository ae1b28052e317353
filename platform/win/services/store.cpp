/*
 * Keeps the simulated services in a text file and brings their timed states up to date on loading.
 * Text is read into records, then pending states whose time is over are settled against the
 * platform clock. Readers get such a settled copy without taking the lock. Changes go through
 * UpdateServices, which locks, reads, settles, lets the caller edit the records and writes the
 * difference back. Settling is therefore saved only along with a change, and a plain load works it
 * out again each time.
 */
#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/sim/store_refusal.h"
#include "platform/win/strings.h"
#include "platform/win/sim/record_file.h"
#include "platform/win/sim/text_lines.h"

#include <algorithm>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr char16_t kStoreFolder[] = u"C:\\Windows\\System32\\config";
constexpr char kStoreFile[] = "services.txt";

std::vector<ServiceRecord> FreshServices() {
  ServiceRecord spooler;
  spooler.name = u"Spooler";
  spooler.displayName = u"Print Spooler";
  spooler.startType = SERVICE_AUTO_START;
  spooler.state = SERVICE_RUNNING;
  return {spooler};
}

// Relies on the four states being numbered without gaps, from SERVICE_STOPPED (1) to
// SERVICE_RUNNING (4).
bool KnownState(DWORD state) { return state >= SERVICE_STOPPED && state <= SERVICE_RUNNING; }

// "pendingMs waitHintMs stuck comesBack".
std::optional<ServiceScript> ScriptOf(std::string_view text) {
  std::vector<DWORD> numbers;
  // The bound is <= so that the piece after the last space is read too. "3000 500 0 1" gives 3000
  // ms pending, a hint of 500, not stuck, comes back; a trailing space adds a fifth piece and the
  // script is refused.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::optional<DWORD> number = WholeNumber<DWORD>(text.substr(start, end - start));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    start = end + 1;
  }
  if (numbers.size() != 4 || numbers[2] > 1 || numbers[3] > 1) return std::nullopt;
  return ServiceScript{numbers[0], numbers[1], numbers[2] == 1, numbers[3] == 1};
}

// The service of a record, or the key whose value does not read ("Name" for
// a record without one). A number that is not there reads as its default.
std::optional<ServiceRecord> ServiceFrom(const TextRecord& record, std::string& unreadable) {
  ServiceRecord s;
  s.name = Utf8ToUtf16(RecordField(record, "Name"));
  s.displayName = Utf8ToUtf16(RecordField(record, "DisplayName"));
  // Keeps two cases apart: a missing value gives the fallback, while one that is present but no
  // number gives an empty optional, reported below as unreadable.
  auto number = [&](const char* key, auto fallback) -> std::optional<decltype(fallback)> {
    const std::string text = RecordField(record, key);
    return text.empty() ? fallback : WholeNumber<decltype(fallback)>(text);
  };
  const std::optional<DWORD> startType = number("StartType", DWORD{SERVICE_DEMAND_START});
  const std::optional<DWORD> state = number("State", DWORD{SERVICE_STOPPED});
  const std::optional<uint64_t> pendingSince = number("PendingSince", uint64_t{0});
  const std::string script = RecordField(record, "Script");
  const std::optional<ServiceScript> steps = script.empty() ? ServiceScript{} : ScriptOf(script);
  // The first bad key in this order is the one reported. Each value is tested for presence before
  // it is dereferenced.
  if (s.name.empty() || !FitsOneLine(s.name)) unreadable = "Name";
  else if (!startType || *startType > SERVICE_DISABLED) unreadable = "StartType";
  else if (!state || !KnownState(*state)) unreadable = "State";
  else if (!steps) unreadable = "Script";
  else if (!pendingSince) unreadable = "PendingSince";
  else {
    s.startType = *startType;
    s.state = *state;
    s.script = *steps;
    s.pendingSince = *pendingSince;
    std::istringstream depends(RecordField(record, "DependsOn"));
    // Names are separated by '/', and empty pieces are skipped: "A//B" gives A and B.
    for (std::string name; std::getline(depends, name, '/');) {
      if (!name.empty()) s.dependsOn.push_back(Utf8ToUtf16(name));
    }
    return s;
  }
  return std::nullopt;
}

// The counterpart of ServiceFrom: keys, separators and the order of the four script numbers must
// match what is read there, or saved services will not load again.
TextRecord ServiceFields(const ServiceRecord& s) {
  std::string depends;
  for (const auto& d : s.dependsOn) depends += (depends.empty() ? "" : "/") + Utf16ToUtf8(d);
  const ServiceScript& script = s.script;
  return {{"Name", Utf16ToUtf8(s.name)},
          {"DisplayName", Utf16ToUtf8(s.displayName)},
          {"StartType", std::to_string(s.startType)},
          {"State", std::to_string(s.state)},
          {"DependsOn", depends},
          {"Script", std::to_string(script.pendingMs) + ' ' + std::to_string(script.waitHintMs) + ' ' +
                         std::to_string(script.stuck) + ' ' + std::to_string(script.stopComesBack)},
          {"PendingSince", std::to_string(s.pendingSince)}};
}

bool SameService(const ServiceRecord& a, const ServiceRecord& b) { return EqualsNoCase(a.name, b.name); }

}  // namespace

// Uses up the comeback as it answers, so ask once per stop. After a plain load the flag is cleared
// only in the loaded copy; the file keeps it until an update is written.
DWORD StopOutcome(ServiceRecord& s) {
  if (!s.script.stopComesBack) return SERVICE_STOPPED;
  s.script.stopComesBack = false;
  return SERVICE_RUNNING;
}

namespace {

// A pending state whose time is over has become its final state.
void Settle(ServiceRecord& s, uint64_t now) {
  const bool pending = s.state == SERVICE_START_PENDING || s.state == SERVICE_STOP_PENDING;
  // The subtraction is unsigned: a pendingSince later than now wraps to a huge value, and the
  // state settles at once.
  if (!pending || now - s.pendingSince < s.script.pendingMs) return;
  s.state = s.state == SERVICE_START_PENDING ? SERVICE_RUNNING : StopOutcome(s);
}

std::optional<fs::path> StoreFolder() { return MapOrCreateWindowsFolder(kStoreFolder); }

// The services as the file has them (a fresh machine's when there is no
// file), before their pending states are settled.
std::vector<ServiceRecord> ReadFrom(const fs::path& folder, const std::optional<std::string>& text) {
  // Only a missing file means a fresh machine; an existing file without records gives no services.
  if (!text) return FreshServices();
  ServicesRead read = ReadServicesText(*text);
  if (read.unreadable) RefuseUnreadableStore(folder / kStoreFile, *read.unreadable);
  return std::move(read.services);
}

std::vector<ServiceRecord> Settled(std::vector<ServiceRecord> services) {
  // One reading of the clock serves all the services, so they are settled as of the same moment.
  const uint64_t now = GetTickCount64();
  for (ServiceRecord& s : services) Settle(s, now);
  return services;
}

}  // namespace

ServicesRead ReadServicesText(std::string_view text) {
  ServicesRead read;
  read.unreadable = ReadRecords(RecordFile(text), "Service", ServiceFrom, read.services);
  return read;
}

std::string ServicesTextAfter(std::string_view text, const std::vector<ServiceRecord>& read,
                              const std::vector<ServiceRecord>& now) {
  return RecordFile(text).Rewritten("Service", RecordRewritesBy(read, now, ServiceFields, SameService));
}

// With no text and nothing read before, every service counts as new and is written out in full.
std::string ServicesToText(const std::vector<ServiceRecord>& services) { return ServicesTextAfter("", {}, services); }

std::vector<ServiceRecord> LoadServices() {
  auto folder = StoreFolder();
  // Without a store folder the fresh services are answered, whereas UpdateServices fails in that
  // case.
  return folder ? Settled(ReadFrom(*folder, ReadStoreFile(*folder / kStoreFile))) : FreshServices();
}

namespace {

// Read with the machine's other stores when a program opens the machine.
[[maybe_unused]] const bool kReadOnOpen = RegisterStoreReader([] { LoadServices(); });

}  // namespace

BOOL UpdateServices(const std::function<BOOL(std::vector<ServiceRecord>&)>& change) {
  auto folder = StoreFolder();
  if (!folder) return FailWith(ERROR_PATH_NOT_FOUND);
  // Held from before the read until after the write; otherwise two programs could read the same
  // text and the later write would undo the earlier one.
  StateLock lock(*folder, "services");
  if (!lock.Held()) return FailWith(ERROR_ACCESS_DENIED);
  const std::optional<std::string> text = ReadStoreFile(*folder / kStoreFile);
  const std::vector<ServiceRecord> read = ReadFrom(*folder, text);
  // Settles a copy and leaves read as the file has it. The comparison below then finds the settled
  // states as well as the caller's changes.
  std::vector<ServiceRecord> services = Settled(read);
  // The file is left untouched, so settled states are dropped along with any edits.
  if (!change(services)) return FALSE;
  // A fresh machine's services are not in the file yet.
  const std::vector<ServiceRecord> inFile = text ? read : std::vector<ServiceRecord>{};
  const std::string after = ServicesTextAfter(text.value_or(""), inFile, services);
  if (!WriteFileAtomically(*folder / kStoreFile, after)) return FailWith(ERROR_WRITE_FAULT);
  return TRUE;
}

void PutService(const ServiceRecord& record) {
  UpdateServices([&](std::vector<ServiceRecord>& services) {
    // Replacing removes the old record first and appends the new one, so the service moves to the
    // end of the list.
    std::erase_if(services, [&](const ServiceRecord& s) { return SameService(s, record); });
    services.push_back(record);
    return TRUE;
  });
}

bool ServiceRunning(std::u16string_view name) {
  const auto services = LoadServices();
  return std::any_of(services.begin(), services.end(), [&](const ServiceRecord& s) {
    // Pending states do not count as running, so a service that is starting or stopping answers
    // false.
    return EqualsNoCase(s.name, name) && s.state == SERVICE_RUNNING;
  });
}

void BootServices() {
  UpdateServices([](std::vector<ServiceRecord>& services) {
    // Pending services are decided by their start type too, at once and without their script's
    // pending time.
    for (ServiceRecord& s : services) s.state = s.startType == SERVICE_AUTO_START ? SERVICE_RUNNING : SERVICE_STOPPED;
    return TRUE;
  });
}
