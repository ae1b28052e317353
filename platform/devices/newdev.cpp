/*
 * Updates the driver of present devices from an INF the caller names. The INF is read and parsed
 * first; then, inside one update of the device tree, the matching nodes are collected, the package
 * is staged once and each node is bound. The binding's error leaves the update callback through a
 * captured variable and is reported ahead of a failed write.
 */
#include "platform/devices/newdev.h"

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/setupapi.h"
#include "platform/devices/sim/driver_store.h"
#include "platform/devices/sim/plug_and_play.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

bool Carries(const DeviceNode& node, std::u16string_view id) {
  for (const std::u16string& own : DeviceIds(node)) {
    if (EqualsNoCase(own, id)) return true;
  }
  return false;
}

// Takes the first fit in INF order. The pointer refers into the given list, which must outlive it;
// null means that none fits.
const InfDriver* FittingDriver(const std::vector<InfDriver>& drivers, const DeviceNode& node) {
  for (const InfDriver& driver : drivers) {
    if (InfDriverFits(driver, DeviceIds(node))) return &driver;
  }
  return nullptr;
}

// Binds the INF's driver to every present device that carries the id and
// that it fits; answers the error. The package is staged only when it fits a
// device, and a device bound before one that fails stays bound.
DWORD BindToCarriers(std::vector<DeviceNode>& tree, std::u16string_view id, const InfFile& inf,
                     std::u16string_view infPath) {
  const std::vector<InfDriver> drivers = InfDrivers(inf);
  bool carried = false;
  // These point into the tree, so nodes must not be added or removed until the binding loop ends.
  std::vector<DeviceNode*> targets;
  for (DeviceNode& node : tree) {
    if (!node.present || !Carries(node, id)) continue;
    // Noted before the fit is tested, so that an id no device carries and an INF that does not
    // suit its carriers give different errors.
    carried = true;
    if (FittingDriver(drivers, node)) targets.push_back(&node);
  }
  if (!carried) return ERROR_NO_SUCH_DEVINST;
  if (targets.empty()) return ERROR_NO_COMPAT_DRIVERS;
  const std::optional<StagedPackage> package = StageDriverPackage(infPath);
  if (!package) return GetLastError();
  for (DeviceNode* node : targets) {
    // Only nodes with a fitting driver became targets, hence the dereference without a null check.
    if (!BindDriver(*node, package->infName, inf, *FittingDriver(drivers, *node), package->sourceInf)) {
      return GetLastError();
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace

BOOL UpdateDriverForPlugAndPlayDevicesW(HWND, LPCWSTR HardwareId, LPCWSTR FullInfPath, DWORD InstallFlags,
                                        PBOOL bRebootRequired) {
  if (bRebootRequired) *bRebootRequired = FALSE;
  const std::u16string_view id = WideView(HardwareId);
  // An empty id, a null path or a flag bit beyond the three known ones is refused before anything
  // is read.
  if (id.empty() || !FullInfPath ||
      (InstallFlags & ~(INSTALLFLAG_FORCE | INSTALLFLAG_READONLY | INSTALLFLAG_NONINTERACTIVE))) {
    return FailWith(ERROR_INVALID_PARAMETER);
  }
  const std::optional<InfFile> inf = ReadInf(WideView(FullInfPath));
  if (!inf) return FailWith(ERROR_FILE_NOT_FOUND);
  DWORD error = ERROR_SUCCESS;
  const bool written = UpdateDeviceTree(
      [&](std::vector<DeviceNode>& tree) { error = BindToCarriers(tree, id, *inf, WideView(FullInfPath)); });
  if (error != ERROR_SUCCESS) return FailWith(error);
  return written ? TRUE : FailWith(ERROR_WRITE_FAULT);
}
