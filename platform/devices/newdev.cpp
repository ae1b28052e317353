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

const InfDriver* FittingDriver(const std::vector<InfDriver>& drivers, const DeviceNode& node) {
  for (const InfDriver& driver : drivers) {
    if (InfDriverFits(driver, DeviceIds(node))) return &driver;
  }
  return nullptr;
}

}  // namespace

BOOL UpdateDriverForPlugAndPlayDevicesW(HWND, LPCWSTR HardwareId, LPCWSTR FullInfPath, DWORD InstallFlags,
                                        PBOOL bRebootRequired) {
  if (bRebootRequired) *bRebootRequired = FALSE;
  const std::u16string_view id = WideView(HardwareId);
  if (id.empty() || !FullInfPath ||
      (InstallFlags & ~(INSTALLFLAG_FORCE | INSTALLFLAG_READONLY | INSTALLFLAG_NONINTERACTIVE))) {
    return FailWith(ERROR_INVALID_PARAMETER);
  }
  const std::optional<InfFile> inf = ReadInf(WideView(FullInfPath));
  if (!inf) return FailWith(ERROR_FILE_NOT_FOUND);
  std::vector<DeviceNode> tree = LoadDeviceTree();
  const std::vector<InfDriver> drivers = InfDrivers(*inf);
  bool carried = false;
  std::vector<DeviceNode*> targets;
  for (DeviceNode& node : tree) {
    if (!node.present || !Carries(node, id)) continue;
    carried = true;
    if (FittingDriver(drivers, node)) targets.push_back(&node);
  }
  if (!carried) return FailWith(ERROR_NO_SUCH_DEVINST);
  if (targets.empty()) return FailWith(ERROR_NO_COMPAT_DRIVERS);
  const std::optional<StagedPackage> package = StageDriverPackage(WideView(FullInfPath));
  if (!package) return FALSE;
  for (DeviceNode* node : targets) {
    if (!BindDriver(*node, package->infName, *inf, *FittingDriver(drivers, *node), package->sourceInf)) {
      const DWORD error = GetLastError();
      SaveDeviceTree(tree);
      return FailWith(error);
    }
  }
  return SaveDeviceTree(tree) ? TRUE : FailWith(ERROR_WRITE_FAULT);
}
