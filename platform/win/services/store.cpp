#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/strings.h"
#include "platform/win/sim/text_lines.h"

#include <algorithm>
#include <charconv>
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

template <class Number>
Number NumberOf(std::string_view text, Number fallback) {
  Number value = fallback;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

bool KnownState(DWORD state) { return state >= SERVICE_STOPPED && state <= SERVICE_RUNNING; }

ServiceRecord ServiceFrom(const TextRecord& record) {
  ServiceRecord s;
  s.name = Utf8ToUtf16(RecordField(record, "Name"));
  s.displayName = Utf8ToUtf16(RecordField(record, "DisplayName"));
  s.startType = std::min<DWORD>(NumberOf<DWORD>(RecordField(record, "StartType"), SERVICE_DEMAND_START), SERVICE_DISABLED);
  s.state = NumberOf<DWORD>(RecordField(record, "State"), SERVICE_STOPPED);
  if (!KnownState(s.state)) s.state = SERVICE_STOPPED;
  std::istringstream depends(RecordField(record, "DependsOn"));
  for (std::string name; std::getline(depends, name, '/');) {
    if (!name.empty()) s.dependsOn.push_back(Utf8ToUtf16(name));
  }
  std::istringstream script(RecordField(record, "Script"));
  int stuck = 0, comesBack = 0;
  script >> s.script.pendingMs >> s.script.waitHintMs >> stuck >> comesBack;
  s.script.stuck = stuck != 0;
  s.script.stopComesBack = comesBack != 0;
  s.pendingSince = NumberOf<uint64_t>(RecordField(record, "PendingSince"), 0);
  return s;
}

}  // namespace

DWORD StopOutcome(ServiceRecord& s) {
  if (!s.script.stopComesBack) return SERVICE_STOPPED;
  s.script.stopComesBack = false;
  return SERVICE_RUNNING;
}

namespace {

// A pending state whose time is over has become its final state.
void Settle(ServiceRecord& s, uint64_t now) {
  const bool pending = s.state == SERVICE_START_PENDING || s.state == SERVICE_STOP_PENDING;
  if (!pending || now - s.pendingSince < s.script.pendingMs) return;
  s.state = s.state == SERVICE_START_PENDING ? SERVICE_RUNNING : StopOutcome(s);
}

std::optional<fs::path> StoreFolder() { return MapOrCreateWindowsFolder(kStoreFolder); }

std::vector<ServiceRecord> LoadFrom(const fs::path& folder) {
  const auto text = ReadHostFile(folder / kStoreFile);
  std::vector<ServiceRecord> services = text ? ServicesFromText(*text) : FreshServices();
  const uint64_t now = GetTickCount64();
  for (ServiceRecord& s : services) Settle(s, now);
  return services;
}

}  // namespace

std::string ServicesToText(const std::vector<ServiceRecord>& services) {
  std::ostringstream out;
  for (const ServiceRecord& s : services) {
    std::string depends;
    for (const auto& d : s.dependsOn) depends += (depends.empty() ? "" : "/") + Utf16ToUtf8(d);
    out << "[Service]\nName=" << Utf16ToUtf8(s.name) << "\nDisplayName=" << Utf16ToUtf8(s.displayName)
        << "\nStartType=" << s.startType << "\nState=" << s.state << "\nDependsOn=" << depends
        << "\nScript=" << s.script.pendingMs << ' ' << s.script.waitHintMs << ' ' << s.script.stuck << ' '
        << s.script.stopComesBack << "\nPendingSince=" << s.pendingSince << "\n\n";
  }
  return out.str();
}

std::vector<ServiceRecord> ServicesFromText(std::string_view text) {
  std::vector<ServiceRecord> services;
  for (const TextRecord& record : TextRecords(text, "Service")) {
    ServiceRecord s = ServiceFrom(record);
    if (!s.name.empty() && FitsOneLine(s.name)) services.push_back(s);
  }
  return services;
}

std::vector<ServiceRecord> LoadServices() {
  auto folder = StoreFolder();
  return folder ? LoadFrom(*folder) : FreshServices();
}

BOOL UpdateServices(const std::function<BOOL(std::vector<ServiceRecord>&)>& change) {
  auto folder = StoreFolder();
  if (!folder) return FailWith(ERROR_PATH_NOT_FOUND);
  StateLock lock(*folder, "services");
  if (!lock.Held()) return FailWith(ERROR_ACCESS_DENIED);
  std::vector<ServiceRecord> services = LoadFrom(*folder);
  if (!change(services)) return FALSE;
  if (!WriteFileAtomically(*folder / kStoreFile, ServicesToText(services))) return FailWith(ERROR_WRITE_FAULT);
  return TRUE;
}

void PutService(const ServiceRecord& record) {
  UpdateServices([&](std::vector<ServiceRecord>& services) {
    std::erase_if(services, [&](const ServiceRecord& s) { return EqualsNoCase(s.name, record.name); });
    services.push_back(record);
    return TRUE;
  });
}

bool ServiceRunning(std::u16string_view name) {
  const auto services = LoadServices();
  return std::any_of(services.begin(), services.end(), [&](const ServiceRecord& s) {
    return EqualsNoCase(s.name, name) && s.state == SERVICE_RUNNING;
  });
}

void BootServices() {
  UpdateServices([](std::vector<ServiceRecord>& services) {
    for (ServiceRecord& s : services) s.state = s.startType == SERVICE_AUTO_START ? SERVICE_RUNNING : SERVICE_STOPPED;
    return TRUE;
  });
}
