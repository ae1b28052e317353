/*
 * Models the driver command-line tools as functions that split a started process's parameters into
 * words, act on the simulated device tree, driver store and spooler, and return the exit code, 0
 * for success. RegisterDriverTools ties program names to these functions. Argument errors are
 * reported before any state is changed, and device bindings go through UpdateDeviceTree, whose
 * result tells whether the tree was written.
 */
#include "platform/win/programs/sim/driver_tools.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/newdev.h"
#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/driver_store.h"
#include "platform/devices/sim/plug_and_play.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/errors.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/strings.h"

namespace {

// Exit codes of the tools' failures.
constexpr DWORD kToolFailed = 1;
constexpr DWORD kBadArguments = 87;

using Words = std::vector<std::u16string>;

// The word after the switch (any case); nothing when the switch is missing
// or last.
std::optional<std::u16string> After(const Words& words, std::u16string_view name) {
  // Testing i + 1 keeps an empty list from underflowing and leaves a switch in last place without
  // a value. The next word is taken as it stands, even if it looks like a switch.
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    if (EqualsNoCase(words[i], name)) return words[i + 1];
  }
  return std::nullopt;
}

bool Has(const Words& words, std::u16string_view name) {
  return std::any_of(words.begin(), words.end(), [&](const std::u16string& w) { return EqualsNoCase(w, name); });
}

// pnputil -i -a: the package into the store and onto the devices it fits
// that have no driver yet.
DWORD AddPackage(const std::u16string& infPath) {
  const std::optional<InfFile> inf = ReadInf(infPath);
  // Staging is tried only with an INF that could be read; either failure leaves its reason in
  // GetLastError, which is read before any other call.
  const std::optional<StagedPackage> package = inf ? StageDriverPackage(infPath) : std::nullopt;
  if (!package) return GetLastError();
  const std::vector<InfDriver> drivers = InfDrivers(*inf);
  const bool written = UpdateDeviceTree([&](std::vector<DeviceNode>& tree) {
    for (DeviceNode& node : tree) {
      // Devices that are absent or already have a driver are left as they are.
      if (!node.present || !node.driverInf.empty()) continue;
      // The first fitting driver in the order of the INF is bound, with no ranking among several
      // that fit.
      const auto fits = std::find_if(drivers.begin(), drivers.end(),
                                     [&](const InfDriver& d) { return InfDriverFits(d, DeviceIds(node)); });
      if (fits != drivers.end()) BindDriver(node, package->infName, *inf, *fits, package->sourceInf);
    }
  });
  // A package that fits no device still succeeds, because staging it was enough. If the tree
  // cannot be written, the package stays in the store.
  return written ? 0 : ERROR_WRITE_FAULT;
}

DWORD PnpUtil(const StartedProcess& start) {
  const Words words = SplitParameters(start.parameters);
  if (Has(words, u"-i") && Has(words, u"-a")) {
    const std::optional<std::u16string> inf = After(words, u"-a");
    return inf ? AddPackage(*inf) : kBadArguments;
  }
  // Reached only when -i and -a are not both given, so adding takes precedence. A missing name
  // gives the same code as a failed deletion.
  if (Has(words, u"-d")) {
    const std::optional<std::u16string> name = After(words, u"-d");
    return name && DeleteStagedPackage(*name) ? 0 : ERROR_FILE_NOT_FOUND;
  }
  return kBadArguments;
}

DWORD DevCon(const StartedProcess& start) {
  const Words words = SplitParameters(start.parameters);
  if (words.size() != 3 || !EqualsNoCase(words[0], u"update")) return kBadArguments;
  BOOL reboot = FALSE;
  // The command line names the INF before the ID, but the call takes the ID first, hence words[2]
  // before words[1].
  return UpdateDriverForPlugAndPlayDevicesW(nullptr, words[2].c_str(), words[1].c_str(), INSTALLFLAG_FORCE, &reboot)
             ? 0
             : kToolFailed;
}

// The ports a printer can be added on: the spooler's own and those of the
// printer devices present.
bool PortKnown(std::u16string_view port) {
  for (const SpoolerPort& known : SpoolerListPorts()) {
    if (EqualsNoCase(known.name, port)) return true;
  }
  // A present printer device's port counts even if the spooler does not list it yet;
  // InstallPrinter adds it there later.
  for (const DeviceNode& node : LoadDeviceTree()) {
    if (node.present && EqualsNoCase(PortOfPrinterNode(node), port)) return true;
  }
  return false;
}

DWORD InstallPrinter(const Words& words) {
  const auto name = After(words, u"/b");
  const auto infPath = After(words, u"/f");
  const auto port = After(words, u"/r");
  const auto driverName = After(words, u"/m");
  // Arguments, service, port, INF and driver are checked in this order, and the first failure sets
  // the exit code. Nothing is installed until they all pass.
  if (!name || !infPath || !port || !driverName || name->empty()) return kBadArguments;
  if (!ServiceRunning(u"Spooler")) return RPC_S_SERVER_UNAVAILABLE;
  if (!PortKnown(*port)) return ERROR_UNKNOWN_PORT;
  const std::optional<InfFile> inf = ReadInf(*infPath);
  if (!inf) return ERROR_FILE_NOT_FOUND;
  const std::vector<InfDriver> drivers = InfDrivers(*inf);
  const auto driver = std::find_if(drivers.begin(), drivers.end(),
                                   [&](const InfDriver& d) { return EqualsNoCase(d.description, *driverName); });
  if (driver == drivers.end()) return ERROR_UNKNOWN_PRINTER_DRIVER;
  // The port is added only once the driver is installed. A later failure does not undo the earlier
  // steps.
  if (!InstallModelPrintDriver(*inf, *driver, *infPath) || !SpoolerAddPort({*port, u"USB", u""})) return GetLastError();
  // The printer gets the driver name as the INF spells it, which may differ in case from the /m
  // argument.
  return AddPrinterUnderFreeName(*name, driver->description, *port) ? 0 : GetLastError();
}

DWORD PrintUi(const StartedProcess& start) {
  const Words words = SplitParameters(start.parameters);
  // The DLL and entry point must arrive as a single word, with no blank around the comma.
  if (words.empty() || !EqualsNoCase(words[0], u"printui.dll,PrintUIEntry")) return kBadArguments;
  if (Has(words, u"/if")) return InstallPrinter(words);
  if (Has(words, u"/dl")) {
    const auto name = After(words, u"/n");
    if (!name) return kBadArguments;
    if (!ServiceRunning(u"Spooler")) return RPC_S_SERVER_UNAVAILABLE;
    return SpoolerDeletePrinter(*name) ? 0 : GetLastError();
  }
  return kBadArguments;
}

bool IsScannerInterface(const DeviceNode& node) {
  // Only the first hardware ID is tested. The suffix has six characters, so a longer ID is
  // required, which also keeps the subtraction below from underflowing.
  return !node.hardwareIds.empty() && node.hardwareIds[0].size() > 6 &&
         EqualsNoCase(std::u16string_view(node.hardwareIds[0]).substr(node.hardwareIds[0].size() - 6), u"&MI_01");
}

DWORD ScanInstall(const StartedProcess&) {
  size_t bound = 0;
  const bool written = UpdateDeviceTree([&](std::vector<DeviceNode>& tree) {
    for (DeviceNode& node : tree) {
      // Nodes bound by an earlier run have an INF name and are skipped, so a second run with no
      // new scanner binds nothing and returns kToolFailed.
      if (!node.present || !node.driverInf.empty() || !IsScannerInterface(node)) continue;
      node.driverInf = kScanInstallInf;
      node.driverDescription = kScanInstallDriver;
      node.problem = kProblemNone;
      ++bound;
    }
  });
  // The write is checked first, because bound counts changes made to the tree in memory, whether
  // or not they were stored.
  if (!written) return ERROR_WRITE_FAULT;
  return bound == 0 ? kToolFailed : 0;
}

}  // namespace

void RegisterDriverTools() {
  // Both names of a tool share one function, which does not look at the name it was started under.
  for (const char16_t* name : {u"pnputil_x64", u"pnputil_x32"}) SetProgramModel(name, {PnpUtil});
  for (const char16_t* name : {u"devcon", u"devcon_x86"}) SetProgramModel(name, {DevCon});
  SetProgramModel(u"rundll32", {PrintUi});
  SetProgramModel(u"ScanInstall", {ScanInstall});
}
