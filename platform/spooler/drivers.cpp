// Print drivers and ports of the local machine: drivers live as registry
// keys, so that the spooler's own deletion and a deletion of the key in the
// registry act on one record.
#include <algorithm>

#include "platform/spooler/sim/handles.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/sim/store.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/native_system_info.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/sim/wide_bytes.h"
#include "platform/win/strings.h"
#include "platform/win/sim/text_lines.h"

namespace {

constexpr char16_t kEnvironmentsKey[] = u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\";

// Ties a processor architecture to the environment name used in registry paths and to the folder
// of its driver files.
struct Environment {
  WORD architecture;
  const char16_t* name;
  const char16_t* folder;
};
// The first entry is also the answer of SpoolerEnvironment for an architecture not listed, so the
// order matters.
constexpr Environment kEnvironments[] = {
    {PROCESSOR_ARCHITECTURE_AMD64, u"Windows x64", u"x64"},
    {PROCESSOR_ARCHITECTURE_INTEL, u"Windows NT x86", u"W32X86"},
    {PROCESSOR_ARCHITECTURE_IA64, u"Windows IA64", u"IA64"},
};

// What the spooler's driver keys grant: the Administrators group may read a
// key and open its security, only the system account may delete it.
AccessList DriverKeyDacl() {
  // CONTAINER_INHERIT_ACE lets keys created below a driver's key inherit the same entries.
  return {{kAdministratorsSid, KEY_READ | WRITE_DAC, ACCESS_ALLOWED_ACE_TYPE, CONTAINER_INHERIT_ACE},
          {kLocalSystemSid, KEY_ALL_ACCESS, ACCESS_ALLOWED_ACE_TYPE, CONTAINER_INHERIT_ACE}};
}

RegistryValue StringValue(std::u16string name, const std::u16string& text) {
  return {std::move(name), REG_SZ, WideStringBytes(text)};
}

// Installing, listing and deleting all build their path here, so they meet at the same keys. For
// "Windows x64" the path ends in Environments\Windows x64\Drivers\Version-3.
std::u16string DriversKey(std::u16string_view environment) {
  return kEnvironmentsKey + std::u16string(environment) + u"\\Drivers\\Version-3";
}

// Ignores case and returns null for an unknown name, which callers use as their validity test.
const Environment* EnvironmentNamed(std::u16string_view name) {
  for (const Environment& e : kEnvironments) {
    if (EqualsNoCase(name, e.name)) return &e;
  }
  return nullptr;
}

// Compares driver names only: a printer using the name blocks deletion in whichever environment
// the caller chose.
bool DriverInUse(std::u16string_view name) {
  const auto printers = SpoolerListPrinters();
  return std::any_of(printers.begin(), printers.end(),
                     [&](const SpoolerPrinter& p) { return EqualsNoCase(p.driverName, name); });
}

}  // namespace

std::u16string SpoolerEnvironment() {
  // The native call reports the real processor even to a 32-bit process running on 64-bit Windows.
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  for (const Environment& e : kEnvironments) {
    if (e.architecture == info.wProcessorArchitecture) return e.name;
  }
  return kEnvironments[0].name;
}

// An unknown environment gives an empty folder name, not an error.
std::u16string SpoolerDriverFolderName(std::u16string_view environment) {
  const Environment* found = EnvironmentNamed(environment);
  return found ? found->folder : u"";
}

std::u16string SpoolerDriverKeyPath(std::u16string_view environment, std::u16string_view name) {
  return DriversKey(environment) + u"\\" + std::u16string(name);
}

BOOL SpoolerInstallDriver(const SpoolerDriver& driver) {
  // The name becomes one registry key. A backslash in it would split the path and put the driver a
  // level deeper, where SpoolerListDrivers does not look.
  if (driver.name.empty() || !FitsOneLine(driver.name) || driver.name.find(u'\\') != std::u16string::npos ||
      !EnvironmentNamed(driver.environment)) {
    return FailWith(ERROR_INVALID_PARAMETER);
  }
  const LONG status = UpdateRegistry([&](RegistryKey& root) -> LONG {
    RegistryKey* key = MakeRegistryKey(root, SpoolerDriverKeyPath(driver.environment, driver.name));
    if (!key) return ERROR_INVALID_PARAMETER;
    // Installing over an existing driver replaces its record whole: old subkeys go and the values
    // are assigned afresh, so nothing of the earlier driver remains.
    key->subkeys.clear();
    // Version is a little-endian DWORD, so the bytes 3, 0, 0, 0 read as 3 and agree with the
    // Version-3 key.
    key->values = {StringValue(u"Configuration File", driver.configFile),
                   StringValue(u"Data File", driver.dataFile),
                   {u"Dependent Files", REG_MULTI_SZ, MultiStringBytes(driver.dependentFiles)},
                   StringValue(u"Driver", driver.driverPath),
                   StringValue(u"Help File", driver.helpFile),
                   {u"Version", REG_DWORD, {3, 0, 0, 0}}};
    key->dacl = DriverKeyDacl();
    return ERROR_SUCCESS;
  });
  // The status from the update becomes the caller's last error.
  return status == ERROR_SUCCESS ? TRUE : FailWith(static_cast<DWORD>(status));
}

// Works on a loaded copy of the registry. An environment without a drivers key gives an empty
// list, the same as one with no drivers.
std::vector<std::u16string> SpoolerListDrivers(std::u16string_view environment) {
  RegistryKey root = LoadRegistry();
  std::vector<std::u16string> names;
  if (const RegistryKey* drivers = FindRegistryKey(root, DriversKey(environment))) {
    for (const RegistryKey& key : drivers->subkeys) names.push_back(key.name);
  }
  return names;
}

BOOL SpoolerAddPort(const SpoolerPort& port) {
  if (port.name.empty() || !FitsOneLine(port.name) || !FitsOneLine(port.kind) || !FitsOneLine(port.host)) {
    return FailWith(ERROR_INVALID_PARAMETER);
  }
  return UpdateSpoolerState([&](SpoolerState& state) {
    const bool known = std::any_of(state.ports.begin(), state.ports.end(),
                                   [&](const SpoolerPort& p) { return EqualsNoCase(p.name, port.name); });
    // Adding a known port succeeds without changing it: the stored kind and host stay, even if the
    // new ones differ. Names are compared without case.
    if (!known) state.ports.push_back(port);
    return TRUE;
  });
}

std::vector<SpoolerPort> SpoolerListPorts() {
  const SpoolerState state = LoadSpoolerState();
  return {state.ports.begin(), state.ports.end()};
}

BOOL DeletePrinterDriverW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName) {
  if (!WideView(pName).empty()) return FailWith(ERROR_INVALID_NAME);
  if (!SpoolerAnswers()) return FALSE;
  // An empty environment means the machine's own; a given one must be in the table.
  const std::u16string environment =
      WideView(pEnvironment).empty() ? SpoolerEnvironment() : std::u16string(WideView(pEnvironment));
  if (!EnvironmentNamed(environment)) return FailWith(ERROR_INVALID_ENVIRONMENT);
  const std::u16string name(WideView(pDriverName));
  if (name.empty()) return FailWith(ERROR_UNKNOWN_PRINTER_DRIVER);
  // Tested before the registry is touched, so a driver in use keeps its key.
  if (DriverInUse(name)) return FailWith(ERROR_PRINTER_DRIVER_IN_USE);
  const LONG status = UpdateRegistry([&](RegistryKey& root) -> LONG {
    RegistryKey* drivers = FindRegistryKey(root, DriversKey(environment));
    // A missing drivers key counts as nothing removed, so it ends in the same unknown-driver error
    // as a name that is not there. Only the registry record is removed here; the driver's files
    // are not touched.
    const size_t removed = drivers ? std::erase_if(drivers->subkeys, [&](const RegistryKey& k) {
      return EqualsNoCase(k.name, name);
    }) : 0;
    return removed > 0 ? ERROR_SUCCESS : static_cast<LONG>(ERROR_UNKNOWN_PRINTER_DRIVER);
  });
  return status == ERROR_SUCCESS ? TRUE : FailWith(static_cast<DWORD>(status));
}
