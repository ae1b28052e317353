// The device tree's and the simulated printer's state files, which a person
// may edit: what reads is written back byte for byte when nothing changed,
// and after a change reads back as changed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/sim_printer_state.h"

namespace {

// Every node changed (its driver and ids), the first one gone, one added.
void CheckTreeRewrites(std::string_view input) {
  const DeviceTreeRead read = ReadDeviceTreeText(input);
  if (read.unreadable) return;
  if (DeviceTreeTextAfter(input, read.devices, read.devices) != input) abort();
  std::vector<DeviceNode> changed = read.devices;
  for (DeviceNode& node : changed) {
    node.driverInf = node.driverInf.empty() ? u"oem1.inf" : u"";
    if (!node.hardwareIds.empty()) node.hardwareIds.pop_back();
    node.compatibleIds.push_back(u"FUZZ\\ID");
    node.present = !node.present;
  }
  if (!changed.empty()) changed.erase(changed.begin());
  changed.push_back(MakeUsbPrinterNode(u"1a86", u"7584", u"FUZZ"));
  const std::string after = DeviceTreeTextAfter(input, read.devices, changed);
  const DeviceTreeRead reread = ReadDeviceTreeText(after);
  // Nodes of one instance id are one node to the store: the text of the first
  // of each is what must read back.
  if (reread.unreadable || reread.devices.size() != changed.size()) abort();
  for (size_t i = 0; i < changed.size(); ++i) {
    const DeviceNode& a = changed[i];
    const DeviceNode& b = reread.devices[i];
    if (a.instanceId != b.instanceId) continue;
    if (a.driverInf != b.driverInf || a.hardwareIds != b.hardwareIds || a.compatibleIds != b.compatibleIds ||
        a.present != b.present) {
      abort();
    }
  }
}

void CheckPrinterRewrites(std::string_view input) {
  const SimPrinterRead read = ReadSimPrinterText(input);
  if (read.unreadable) return;
  if (SimPrinterTextAfter(input, read.state, read.state) != input) abort();
  SimPrinterState changed = read.state;
  changed.busy = !changed.busy;
  changed.apName += "\n1";
  if (!changed.networks.empty()) changed.networks.erase(changed.networks.begin());
  changed.networks.push_back("Fuzz\\net");
  changed.script.clear();
  const SimPrinterRead reread = ReadSimPrinterText(SimPrinterTextAfter(input, read.state, changed));
  if (reread.unreadable || SimPrinterText(reread.state) != SimPrinterText(changed)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckTreeRewrites(input);
  CheckPrinterRewrites(input);
  return 0;
}
